/*
 * Runs what can be done with a sale: show it in a sheet, print it, return goods, void it or edit
 * it. Each action is a coroutine that copies what it needs, waits for the server or a dialog, and
 * stops if this object has been destroyed meanwhile. Returning, voiding and editing end in
 * finishChange(), which closes the sheet, shows the message and tells the listeners. Server writes
 * carry a key that is taken before the request and settled with its result.
 */
#include "features/sales/sale_actions.h"

#include "backoffice/pos_session_controller.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/navigator.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "session/auth_controller.h"
#include "features/sales/return_lines.h"
#include "features/sales/sale_routes.h"
#include "features/sales/sale_view.h"

#include <QJSValue>
#include <memory>

namespace {
QUrl moduleFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Sales/") + QLatin1String(name));
}

bool topIs(Navigator &navigator, const QUrl &url)
{
    const QList<Navigator::Route> routes = navigator.routes();
    // The first route does not count as a match, so a pop() guarded by this cannot remove the root
    // page.
    return routes.size() > 1 && routes.last().url == url;
}

} // namespace

SaleActions::SaleActions(AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
{
}

SaleActions::~SaleActions()
{
    // Coroutines still waiting find their watch ended when they resume, and leave without touching
    // the members.
    m_alive.end();
}

QUrl SaleActions::sheetUrl()
{
    return moduleFile("SaleSheet.qml");
}

QUrl SaleActions::returnSheetUrl()
{
    return moduleFile("ReturnSheet.qml");
}

QUrl SaleActions::loadingUrl()
{
    return moduleFile("SaleLoadingDialog.qml");
}

void SaleActions::snack(const QString &text)
{
    m_ctx.get<Snackbar>().show(text);
}

void SaleActions::open(const QString &saleId, bool canEdit)
{
    openById(saleId, canEdit);
}

// The id is taken by value because the coroutine needs it after the caller's string may be gone.
QCoro::Task<> SaleActions::openById(QString saleId, bool canEdit, OnChanged onChanged)
{
    const auto alive = m_alive.watch();
    AppContext *ctx = &m_ctx;
    Navigator &navigator = ctx->get<Navigator>();
    // Nobody waits for the spinner: it goes when the sale has come.
    navigator.push(loadingUrl(), {}, Navigator::Dialog);
    const std::optional<Sale> sale = co_await SalesEndpoints::of(*ctx).saleDetail(saleId);
    if (!alive)
        co_return;
    // Popped only while it is on top; otherwise pop() would take away whatever page the user has
    // reached.
    const bool spinnerShown = topIs(navigator, loadingUrl());
    if (spinnerShown)
        navigator.pop();
    if (!sale) {
        snack(QStringLiteral("Tafsilotni yuklab bo'lmadi"));
        co_return;
    }
    openSheet(*sale, canEdit, std::move(onChanged));
}

void SaleActions::openSheet(Sale sale, bool canEdit, OnChanged onChanged)
{
    // Replaces the callback of the sheet before, even with an empty one, so a change reports only
    // to whoever opened the latest sheet.
    m_onChanged = std::move(onChanged);
    QVariantMap properties = saleview::sheetProperties(sale, canEdit);
    properties.insert(QStringLiteral("actions"), QVariant::fromValue<QObject *>(this));
    showSheet(std::move(properties));
}

QCoro::Task<> SaleActions::showSheet(QVariantMap properties)
{
    const auto alive = m_alive.watch();
    // Tells sheets apart: if sheet 2 opens before the wait for sheet 1 ends, sheet 1 finds
    // generation 2 instead of 1 and leaves m_sheetOpen true.
    const quint64 generation = ++m_sheetGeneration;
    m_sheetOpen = true;
    co_await m_ctx.get<Navigator>().push(sheetUrl(), properties, Navigator::Sheet);
    if (alive && generation == m_sheetGeneration)
        m_sheetOpen = false;
}

void SaleActions::finishChange(const QString &text)
{
    // Only the sheet is closed: when the user closed it already, nothing else goes.
    Navigator &navigator = m_ctx.get<Navigator>();
    if (m_sheetOpen && topIs(navigator, sheetUrl()))
        navigator.pop();
    if (!text.isEmpty())
        snack(text);
    // Copied before the signal, because a slot may open another sale and replace m_onChanged.
    const OnChanged callback = m_onChanged;
    Q_EMIT saleChanged();
    if (callback)
        callback();
}

// The point and the seller come from the current session and the signed-in user, not from the
// sale; with nobody signed in the seller is empty.
ReceiptData SaleActions::toReceipt(const Sale &sale) const
{
    const QString point = m_ctx.get<PosSessionController>().session().pointName();
    const AuthState &auth = m_ctx.get<AuthController>().state();
    const QString seller = auth.user ? auth.user->name : QString();
    return saleview::toReceipt(sale, point, seller);
}

void SaleActions::print(const QVariant &sale)
{
    // A value that cannot be read as a sale is ignored without a message, here and in the two
    // methods below.
    if (const std::optional<Sale> s = Sale::fromVariant(sale))
        printSale(*s);
}

void SaleActions::returnSale(const QVariant &sale)
{
    if (const std::optional<Sale> s = Sale::fromVariant(sale))
        returnDialog(*s);
}

void SaleActions::edit(const QVariant &sale)
{
    if (const std::optional<Sale> s = Sale::fromVariant(sale))
        editSale(*s);
}

QCoro::Task<> SaleActions::printSale(Sale sale)
{
    const auto alive = m_alive.watch();
    AppContext *ctx = &m_ctx;
    const AppSettings settings = ctx->get<SettingsController>().value();
    if (settings.printTarget == u"server") {
        // Said only once the queue has taken the job; a refusal is told as such.
        const ReceiptPrint job{sale.id};
        const ActionKey key = m_printKey.keyFor(job);
        const WriteResult result = co_await SalesEndpoints::of(*ctx).enqueuePrint(job, key);
        if (!alive)
            co_return;
        m_printKey.settle(result);
        snack(result.hasError() ? result.errorText() : QStringLiteral("Chek markaziy printerga yuborildi"));
        co_return;
    }
    ReceiptData data = toReceipt(sale);
    // An empty setting is passed on as no address at all.
    const std::optional<QString> url =
        settings.printerUrl.isEmpty() ? std::nullopt : std::optional<QString>(settings.printerUrl);
    // Nothing of this object is used after this wait, so alive is not tested again.
    co_await print::printReceipt(*ctx, std::move(data), settings.receiptFormat, settings.printerName, url);
}

QCoro::Task<> SaleActions::returnDialog(Sale sale)
{
    const auto alive = m_alive.watch();
    AppContext *ctx = &m_ctx;
    const PosSession session = ctx->get<PosSessionController>().session();
    if (!session.shift) {
        snack(QStringLiteral("Qaytarish uchun ochiq smena kerak"));
        co_return;
    }
    // Kept from before the sheet opens, so the return goes to the shift that was open then.
    const QString shiftId = session.shift->id;
    // The sheet may still be leaving when this frame ends: the lines go with the event loop.
    const std::unique_ptr<ReturnLines, void (*)(ReturnLines *)> lines(
        new ReturnLines(sale), [](ReturnLines *l) { l->deleteLater(); });
    const QVariantMap properties{{QStringLiteral("lines"), QVariant::fromValue<QObject *>(lines.get())}};
    const QVariant answer =
        Navigator::plain(co_await ctx->get<Navigator>().push(returnSheetUrl(), properties, Navigator::Sheet));
    // Closing the sheet without an answer, or with one that is not a bool, counts as cancelling.
    if (!alive || answer.typeId() != QMetaType::Bool || !answer.toBool())
        co_return;
    // Read after the sheet has closed, when the lines hold the user's final quantities.
    const QList<DocItemInput> items = lines->requestItems();
    if (items.isEmpty()) {
        snack(QStringLiteral("Qaytariladigan mahsulot tanlanmagan"));
        co_return;
    }
    NewReturn ret;
    ret.shiftId = shiftId;
    // The sale is linked only when it has an id.
    if (!sale.id.isEmpty())
        ret.saleId = sale.id;
    ret.items = items;
    const ActionKey key = m_returnKey.keyFor(ret);
    const WriteResult result = co_await SalesEndpoints::of(*ctx).createReturn(ret, key);
    if (!alive)
        co_return;
    m_returnKey.settle(result);
    if (result.hasError()) {
        snack(result.errorText());
        co_return;
    }
    finishChange(QStringLiteral("Qaytarma №") + result.text(QStringLiteral("number")) +
                 QStringLiteral(" yaratildi"));
}

QCoro::Task<> SaleActions::voidSale(QString saleId)
{
    const auto alive = m_alive.watch();
    AppContext *ctx = &m_ctx;
    const bool yes = co_await ctx->get<Dialogs>().confirm(
        QStringLiteral("Chekni o'chirish"),
        QStringLiteral(
            "Chek o'chiriladi, mahsulotlar omborga qaytadi va qarz/keshbek tiklanadi. Davom etamizmi?"),
        QStringLiteral("Ha, o'chirish"), QStringLiteral("Yo'q"), true);
    if (!alive || !yes)
        co_return;
    const RecordAction voiding{saleId};
    const ActionKey key = m_voidKey.keyFor(voiding);
    SalesEndpoints &sales = SalesEndpoints::of(*ctx);
    const WriteResult result = co_await sales.deleteSale(voiding, key);
    if (!alive)
        co_return;
    m_voidKey.settle(result);
    bool voidedBefore = false;
    if (result.status == 404) {
        // A lost answer re-sent to a server that does not honour the key
        // finds the sale gone: the record tells whether it was voided.
        const std::optional<bool> voided = co_await sales.saleVoided(saleId);
        if (!alive)
            co_return;
        // If the record cannot be read either, the sale counts as not voided and the 404 is
        // reported as a failure.
        voidedBefore = voided.value_or(false);
    }
    // A sale found to be voided already is treated as a success, despite the error in the result.
    if (!voidedBefore && (result.hasError() || !result.ok)) {
        const QString text = result.errorText();
        snack(text.isEmpty() ? QStringLiteral("Xato") : text);
        co_return;
    }
    finishChange(QStringLiteral("Chek o'chirildi"));
}

QCoro::Task<> SaleActions::editSale(Sale sale)
{
    const auto alive = m_alive.watch();
    const bool saved = co_await SaleRoutes::editSale(m_ctx.get<Navigator>(), sale);
    // The empty text closes the sheet and tells the listeners without showing a message. An edit
    // that was not saved leaves the sheet open.
    if (alive && saved)
        finishChange({});
}
