/*
 * Loads a supplier's reorder draft, lets its lines be edited and saves them as an order. init
 * fills m_lines and the warehouse, which saveTask cannot do without. Edits store the typed text
 * and go through showLines, which refreshes rows, empty state and totals together. After a
 * successful save offerSending asks about Telegram, and the page closes whatever the answer was.
 * Each coroutine checks its alive guard after a wait before touching members again.
 */
#include "features/supplierorders/supplier_order_draft_screen_state.h"

#include "backoffice/supplier_order_endpoints.h"
#include "core/app_context.h"
#include "core/dialogs.h"

void SupplierOrderDraftScreenState::setSupplier(const QString &id, const QString &name)
{
    m_supplierId = id;
    m_supplierName = name;
    Q_EMIT supplierChanged();
}

QString SupplierOrderDraftScreenState::telegramWarning() const
{
    return m_supplierName +
           QStringLiteral(" botga ulanmagan — buyurtma egaga (hodimlarga) botga yuboriladi.");
}

QString SupplierOrderDraftScreenState::emptyText() const
{
    return m_supplierName + QStringLiteral("da kam/qolmagan mahsulot yo'q — buyurtma kerak emas.");
}

QString SupplierOrderDraftScreenState::heading() const
{
    return QStringLiteral("Kam/qolmagan mahsulotlar (") + QString::number(m_lines.count()) + QLatin1Char(')');
}

QString SupplierOrderDraftScreenState::totalText() const
{
    double sum = 0;
    for (const DraftLine &line : m_lines.lines())
        sum += line.total();
    return supplierorders::whole(sum) + QStringLiteral(" so'm");
}

QCoro::Task<> SupplierOrderDraftScreenState::init()
{
    const auto alive = this->alive();
    SupplierOrderEndpoints &endpoints = SupplierOrderEndpoints::of(ctx());
    const DraftRead read = co_await endpoints.reorderDraft(m_supplierId);
    if (!alive)
        co_return;
    // A failed read skips showLines, so the page is not marked empty here: emptyText says that no
    // order is needed, which a failed read does not show.
    if (!read.draft) {
        m_failure = read.error;
    } else {
        m_hasTelegram = read.draft->hasTelegram;
        for (const ReorderLine &line : read.draft->lines)
            m_lines.append(DraftLine::of(line));
        m_warehouseId = read.draft->warehouseId;
        showLines();
    }
    // Reached on both outcomes, so a failure ends the loading state as well.
    setLoading(false);
    Q_EMIT changed();
}

void SupplierOrderDraftScreenState::showLines()
{
    m_lines.show(&DraftLineRow::of);
    // Removing the last line by hand therefore leads to the same empty state as a draft that came
    // without lines.
    setEmpty(m_lines.isEmpty());
    // heading is bound to this signal too, so its line count follows a removal.
    Q_EMIT totalChanged();
}

void SupplierOrderDraftScreenState::setQuantity(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    // The text is kept as typed; it is read as a number only for the totals and the request.
    m_lines.edit()[row].qtyText = text;
    showLines();
}

void SupplierOrderDraftScreenState::setPrice(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    m_lines.edit()[row].priceText = text;
    showLines();
}

void SupplierOrderDraftScreenState::removeLine(int row)
{
    if (!m_lines.remove(row))
        return;
    showLines();
}

QCoro::Task<> SupplierOrderDraftScreenState::saveTask()
{
    // Stops a second press from sending the order twice. Nothing waits between this check and the
    // setting of m_saving below, so two calls cannot both pass.
    if (m_saving)
        co_return;
    if (!m_warehouseId) {
        snack(QStringLiteral("Ombor topilmadi"));
        co_return;
    }
    SupplierOrderRequest request{m_supplierId, *m_warehouseId, {}};
    // Setting a quantity to 0 leaves the product out just as removing its line does; a price of 0
    // does not.
    for (const DraftLine &line : m_lines.lines())
        if (line.quantity() > 0)
            request.items.append(DocItemInput{line.productId, line.quantity(), line.price()});
    if (request.items.isEmpty()) {
        snack(QStringLiteral("Kamida bitta mahsulot qoldiring"));
        co_return;
    }
    m_saving = true;
    Q_EMIT changed();
    const auto alive = this->alive();
    // Made from the finished request, so it belongs to exactly these lines and figures; settle
    // below is given the result of the same try.
    const ActionKey key = m_saveKey.keyFor(request);
    SupplierOrderEndpoints &endpoints = SupplierOrderEndpoints::of(ctx());
    const WriteResult r = co_await endpoints.createSupplierOrder(request, key);
    if (!alive)
        co_return;
    m_saveKey.settle(r);
    m_saving = false;
    Q_EMIT changed();
    const QString orderId = r.text(QStringLiteral("id"));
    // An answer without an id counts as a failure even when it says ok, because offerSending needs
    // the id.
    if (r.hasError() || !r.ok || orderId.isEmpty()) {
        snack(r.errorText().isEmpty() ? QStringLiteral("Saqlanmadi") : r.errorText());
        co_return;
    }
    snack(QStringLiteral("Buyurtma #") + savedNumber(r) + QStringLiteral(" saqlandi"));
    co_await offerSending(orderId);
    // Checked again, as the screen may have gone while the question or the sending was under way.
    if (!alive)
        co_return;
    closeDocument(true); // the order exists, sent or not
}

// The id is taken by value because it is used after the dialog's wait, when a caller's string
// might no longer exist.
QCoro::Task<> SupplierOrderDraftScreenState::offerSending(QString orderId)
{
    const auto alive = this->alive();
    const QString name = m_supplierName;
    const QString title = QStringLiteral("Telegram orqali yuborish");
    // "botга" is written so on purpose: the Cyrillic ending is the bot's word.
    const QString text = m_hasTelegram
                             ? name + QStringLiteral("ga buyurtma Telegram orqali yuborilsinmi?")
                             : name + QStringLiteral(" botga ulanmagan — buyurtma egaga (hodimlarga) bot") +
                                   QString::fromUtf8("\xd0\xb3\xd0\xb0") +
                                   QStringLiteral(" yuboriladi. Yuborilsinmi?");
    const QString yes = QStringLiteral("Ha, yuborish");
    const QString no = QStringLiteral("Keyinroq");
    Dialogs &dialogs = ctx().get<Dialogs>();
    const bool send = co_await dialogs.confirmFocused(title, text, yes, no);
    // Declining just returns; the order stays saved and saveTask closes the page.
    if (!alive || !send)
        co_return;
    const std::optional<QString> said = co_await m_sender.send(ctx(), orderId, name);
    if (alive && said)
        snack(*said);
}
