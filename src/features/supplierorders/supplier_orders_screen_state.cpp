/*
 * Drives the list of supplier orders and the actions on it. load fetches the orders into m_orders,
 * whose positions are the row numbers openDetail takes. The detail sheet answers with an action
 * that leads on to receive or sendTelegram, while autoReorderTask and newOrderTask start from the
 * page itself. Receiving, a finished automatic run and a saved new order each load the list again.
 * Busy is a shared count of loads and automatic runs under way.
 */
#include "features/supplierorders/supplier_orders_screen_state.h"

#include "backoffice/records/customer.h"
#include "backoffice/supplier_order_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/routes.h"

namespace {
const QUrl kSheet(QStringLiteral("qrc:/qt/qml/Dorvexa/SupplierOrders/SupplierOrderSheet.qml"));
}

void SupplierOrdersScreenState::setBusy(bool on)
{
    const bool was = busy();
    // Counted, not a flag, since loads can overlap. Two at once take m_busy through 1, 2, 1, 0,
    // and busyChanged goes out only on the first and the last step. Each true needs its own false.
    m_busy += on ? 1 : -1;
    if (was != busy())
        Q_EMIT busyChanged();
}

QCoro::Task<> SupplierOrdersScreenState::load()
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setBusy(true);
    SupplierOrderEndpoints &endpoints = SupplierOrderEndpoints::of(ctx());
    const records::ListRead<SupplierOrder> read = co_await endpoints.supplierOrders();
    if (!alive)
        co_return;
    // Given back before the ticket is checked: an answer that is then dropped must still lower the
    // count, or busy would stay on.
    setBusy(false);
    // Loads can overlap, so an answer whose ticket is not accepted changes neither the orders nor
    // the rows.
    if (!m_loads.accept(ticket))
        co_return;
    // A failed read keeps the former orders; showRecords gets the read either way.
    if (read)
        m_orders = *read;
    showRecords(read);
}

QCoro::Task<> SupplierOrdersScreenState::openDetailTask(int row)
{
    if (row < 0 || row >= m_orders.size())
        co_return;
    // Copied, because a load finishing during the wait may replace m_orders and leave a reference
    // dangling.
    const SupplierOrder order = m_orders.at(row);
    const auto alive = this->alive();
    SupplierOrderEndpoints &endpoints = SupplierOrderEndpoints::of(ctx());
    std::optional<SupplierOrderDetail> detail = co_await endpoints.supplierOrderDetail(order.id);
    if (!alive || !detail)
        co_return; // nothing to show, and nothing to say
    // Falls back to the id from the list, as receive and sendTelegram would otherwise be handed an
    // empty one.
    if (detail->order.id.isEmpty())
        detail->order.id = order.id;
    const QString id = detail->order.id;
    const QString name =
        detail->order.supplierName.isEmpty() ? QStringLiteral("—") : detail->order.supplierName;
    const QVariantMap sheet = supplierorders::sheetProperties(*detail);
    const std::optional<QString> action = co_await open<QString>(kSheet, sheet, Navigator::Sheet);
    // A sheet closed without choosing an action ends here.
    if (!alive || !action)
        co_return;
    if (*action == QLatin1String("receive"))
        co_await receive(id);
    else if (*action == QLatin1String("send"))
        co_await sendTelegram(id, name);
}

// The id is taken by value, as it is needed after the dialog's wait.
QCoro::Task<> SupplierOrdersScreenState::receive(QString id)
{
    const auto alive = this->alive();
    Dialogs &dialogs = ctx().get<Dialogs>();
    const QString title = QStringLiteral("Buyurtmadan kirim");
    const QString text =
        QStringLiteral("Buyurtma bo'yicha kirim yaratilsinmi? Qoldiq oshadi va buyurtma yopiladi.");
    const QString yes = QStringLiteral("Kirim qilish");
    const QString no = QStringLiteral("Bekor");
    const bool go = co_await dialogs.confirmFocused(title, text, yes, no);
    if (!alive || !go)
        co_return;
    SupplierOrderEndpoints &endpoints = SupplierOrderEndpoints::of(ctx());
    const SupplierOrderReceive request{id};
    // Taken only after the confirmation, so declining leaves m_receiveKey untouched.
    const ActionKey key = m_receiveKey.keyFor(request);
    const WriteResult r = co_await endpoints.receiveSupplierOrder(request, key);
    if (!alive)
        co_return;
    m_receiveKey.settle(r);
    if (r.hasError() || !r.ok) {
        snack(r.errorText());
        co_return;
    }
    const QVariant number = r.values.value(QStringLiteral("number"));
    // A missing number leaves the place after "#" blank instead of showing 0.
    const QString shown = number.isValid() ? QString::number(number.toLongLong()) : QString();
    snack(QStringLiteral("Kirim #") + shown + QStringLiteral(" yaratildi — qoldiq oshdi"));
    // Not awaited: receive ends here while the list reloads by itself.
    load();
}

QCoro::Task<> SupplierOrdersScreenState::sendTelegram(QString id, QString supplierName)
{
    const auto alive = this->alive();
    const std::optional<QString> said = co_await m_sender.send(ctx(), id, supplierName);
    if (alive && said)
        snack(*said);
}

QCoro::Task<> SupplierOrdersScreenState::autoReorderTask()
{
    if (busy())
        co_return;
    const auto alive = this->alive();
    Dialogs &dialogs = ctx().get<Dialogs>();
    const QString title = QStringLiteral("Avtomatik buyurtma");
    const QString text =
        QStringLiteral("Qolmagan va minimal qoldiqqa tushgan mahsulotlar har biriga biriktirilgan "
                       "yetkazib beruvchi bo'yicha buyurtmaga yig'ilsinmi?");
    const QString yes = QStringLiteral("Tayyorlash");
    const QString no = QStringLiteral("Bekor");
    const bool go = co_await dialogs.confirm(title, text, yes, no);
    // Busy is checked again because a load or another run may have started while the question was
    // open.
    if (!alive || !go || busy())
        co_return;
    setBusy(true);
    SupplierOrderEndpoints &endpoints = SupplierOrderEndpoints::of(ctx());
    const AutoReorderRequest request;
    const ActionKey key = m_reorderKey.keyFor(request);
    const WriteResult r = co_await endpoints.runAutoReorder(request, key);
    if (!alive)
        co_return;
    m_reorderKey.settle(r);
    // Lowered before the result is looked at, so success and failure both release the buttons; the
    // load at the end counts itself.
    setBusy(false);
    if (!r.ok || r.hasError()) {
        snack(r.errorText().isEmpty() ? QStringLiteral("Xato") : r.errorText());
        co_return;
    }
    // A missing value reads as 0, so an answer without "orders" is reported as nothing to order.
    // With 2 orders and 7 items the text is "2 ta buyurtma tayyorlandi (7 ta mahsulot)".
    const qint64 orders = r.values.value(QStringLiteral("orders")).toLongLong();
    const qint64 items = r.values.value(QStringLiteral("items")).toLongLong();
    if (orders < 1)
        snack(QStringLiteral("Kam/qolmagan mahsulot yo'q — buyurtma tayyorlanmadi"));
    else
        snack(QString::number(orders) + QStringLiteral(" ta buyurtma tayyorlandi (") +
              QString::number(items) + QStringLiteral(" ta mahsulot)"));
    co_await load();
}

QCoro::Task<> SupplierOrdersScreenState::newOrderTask()
{
    if (busy())
        co_return;
    const auto alive = this->alive();
    const QVariantMap options = supplierSheetArgs(false);
    const std::optional<Customer> chosen =
        co_await open<Customer>(Routes::SupplierSheet, options, Navigator::Sheet);
    if (!alive || !chosen)
        co_return;
    // The keys match the draft state's supplierId and supplierName properties.
    const QVariantMap draft{{QStringLiteral("supplierId"), chosen->id},
                            {QStringLiteral("supplierName"), chosen->name}};
    // The draft page answers true once its order is saved, sent or not; only then is there
    // something new to load.
    const bool saved = co_await open<bool>(Routes::SupplierOrderDraft, draft);
    if (!alive || !saved)
        co_return;
    co_await load();
}
