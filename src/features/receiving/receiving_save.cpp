// Saving and deleting the receiving, and its labels.
#include "backoffice/receiving_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "features/receiving/receiving_requests.h"
#include "features/receiving/receiving_screen_state.h"

#include <cmath>
#include <limits>

// Collects the lines that go into the document, in screen order. saveTask refuses to send when
// this leaves nothing.
QList<DocItemInput> ReceivingScreenState::itemsToSend() const
{
    QList<DocItemInput> items;
    for (const ReceivingLine &line : m_lines.lines()) {
        const double qty = line.qtyVal();
        // An empty or unreadable quantity reads 0: the line is left out.
        if (qty > 0)
            items.append({line.productId, qty, line.priceVal()});
    }
    return items;
}

QList<LabelSourceItem> ReceivingScreenState::labelRows() const
{
    QList<LabelSourceItem> rows;
    for (const ReceivingLine &line : m_lines.lines()) {
        const double qty = line.qtyVal();
        if (!(qty > 0))
            continue;
        LabelSourceItem row;
        row.name = line.name;
        row.productId = line.productId;
        const double rounded = std::round(qty); // halves away from zero
        // Converting a double beyond the range of int is undefined behaviour, so a count at or
        // above the int maximum is replaced by 0.
        row.quantity = rounded < double(std::numeric_limits<int>::max()) ? int(rounded) : 0;
        rows.append(row);
    }
    return rows;
}

// Builds the whole document from the header, supplier and lines as they stand now. A new receiving
// has an empty id. Currency, legal entity and accepting user are left out when empty, unlike the
// comment.
GoodsDocument ReceivingScreenState::toSend() const
{
    const auto orNone = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    GoodsDocument doc;
    doc.id = m_initial ? m_initial->id : QString();
    doc.counterpartyId = m_supplier ? m_supplier->id : QString();
    doc.warehouseId = warehouseId();
    doc.number = m_header.numberToSend();
    doc.date = m_header.dateToSend();
    doc.currency = orNone(currencyCode());
    doc.legalEntityId = orNone(legalEntityId());
    doc.acceptedById = orNone(acceptedById());
    // A stored one sends a cleared comment as "": leaving it out would keep the old one.
    doc.comment = m_header.comment.trimmed();
    doc.items = GoodsDocumentLine::of(itemsToSend());
    return doc;
}

// Checks, sends and then hands over to afterSave. The checks come before m_busy is set, so an
// early return leaves the screen usable.
QCoro::Task<> ReceivingScreenState::saveTask()
{
    if (m_busy)
        co_return;
    // Has to come before the supplier is read through m_supplier below, which needs a value there.
    if (const QString missing = m_header.receivingMissing(m_supplier.has_value()); !missing.isEmpty()) {
        snack(missing);
        co_return;
    }
    // Built once, so the key and the request describe the same content even if the screen is
    // edited while the answer is awaited.
    const GoodsDocument doc = toSend();
    if (doc.items.isEmpty()) {
        snack(QStringLiteral("Kamida bitta mahsulot qo'shing"));
        co_return;
    }
    const auto alive = this->alive();
    // The kind of save and the supplier are copied before the request, and afterSave works from
    // these copies, not from what the screen holds later.
    const bool creating = isNew();
    const Customer supplier = *m_supplier;
    // The same document sent again after a lost answer is the same action.
    const ActionKey key = m_saveKey.keyFor(doc);
    m_busy = true;
    Q_EMIT changed();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx());
    WriteResult result;
    if (creating)
        result = co_await receivings.createReceiving(doc, key);
    else
        result = co_await receivings.updateReceiving(doc, key);
    if (!alive)
        co_return;
    // The key is settled and the busy state lifted on failure as well, so the user can correct the
    // document and save again.
    m_saveKey.settle(result);
    m_busy = false;
    Q_EMIT changed();
    if (!result.ok) {
        snack(result.error.value_or(creating ? QStringLiteral("Kirim saqlanmadi")
                                             : QStringLiteral("Saqlanmadi")));
        co_return;
    }
    markClosed();
    co_await afterSave(result, supplier, creating);
}

// Runs the steps after a successful save: the message, the offer to pay, the offer to print
// labels, and closing the page. The arguments are taken by value because the coroutine needs them
// across several suspensions.
QCoro::Task<> ReceivingScreenState::afterSave(WriteResult result, Customer supplier, bool creating)
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const QVariant savedNumber = result.values.value(QStringLiteral("number"));
    const QString numberText = savedNumber.isValid() ? savedNumber.toString() : QString();
    snack(QStringLiteral("Kirim #") + numberText +
          (creating ? QStringLiteral(" saqlandi — qoldiq oshdi") : QStringLiteral(" yangilandi")));

    Dialogs &dialogs = ctx.get<Dialogs>();
    const QString savedId = result.text(QStringLiteral("id"));
    // Payment is offered only for a newly created receiving whose id came back, since the payment
    // page is given that id.
    if (creating && !savedId.isEmpty()) {
        const QString title = QStringLiteral("To'lov");
        const QString text = supplier.name + QStringLiteral("ga to'lov qilasizmi?");
        const QString yes = QStringLiteral("Ha, to'lash");
        const QString later = QStringLiteral("Keyinroq");
        const bool pay = co_await dialogs.confirmFocused(title, text, yes, later);
        if (!alive)
            co_return;
        if (pay) {
            // The page gets the supplier's balance from before the save less the new total: a
            // balance of -100 and a total of 250 give -350. When the answer has no total, the
            // balance is passed unchanged and the amount is left invalid instead of 0.
            const QVariant total = result.values.value(QStringLiteral("total"));
            const double totalValue = total.isValid() ? total.toDouble() : 0.0;
            const QVariantMap args{
                {QStringLiteral("supplier"), QVariant::fromValue(supplier)},
                {QStringLiteral("balance"), supplier.balance - totalValue},
                {QStringLiteral("receivingId"), savedId},
                {QStringLiteral("amount"), total.isValid() ? QVariant(totalValue) : QVariant()}};
            // The page's result is not used: paid or not, the label question follows.
            co_await open<bool>(Routes::SupplierPayment, args);
            if (!alive)
                co_return;
        }
    }

    const QString labelTitle = QStringLiteral("Kirim saqlandi");
    const QString labelText =
        QStringLiteral("Qabul qilingan mahsulotlarga yorliq (shtrix-kod) chop etasizmi?");
    const QString labelYes = QStringLiteral("Ha, yorliq");
    const QString labelNo = QStringLiteral("Yo'q");
    const bool labels = co_await dialogs.confirmFocused(labelTitle, labelText, labelYes, labelNo);
    if (!alive)
        co_return;
    if (labels) {
        co_await openLabelPrinting(ctx, labelRows());
        if (!alive)
            co_return;
    }
    // Comes last, because the questions and the label rows above still need this screen.
    closeOwnPage();
}

// Prints from the lines on screen, saved or not, and says what is missing when no line has a
// quantity above 0.
QCoro::Task<> ReceivingScreenState::openLabelsTask()
{
    const QList<LabelSourceItem> rows = labelRows();
    if (rows.isEmpty()) {
        snack(QStringLiteral("Yorliq uchun mahsulot qo'shing (soni > 0)"));
        co_return;
    }
    co_await openLabelPrinting(ctx(), rows);
}

// Deletes the stored receiving after a confirmation. A new one has nothing stored to delete, and
// nothing starts while another write is running.
QCoro::Task<> ReceivingScreenState::removeTask()
{
    if (isNew() || m_busy)
        co_return;
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const QString title = QStringLiteral("Kirimni o'chirish");
    const QString text =
        QStringLiteral("Bu kirim o'chiriladi va qoldiq/balans qaytariladi. Davom etilsinmi?");
    const QString yes = QStringLiteral("O'chirish");
    const QString no = QStringLiteral("Bekor");
    const bool sure = co_await ctx.get<Dialogs>().confirm(title, text, yes, no, true);
    if (!alive || !sure)
        co_return;
    // Holds its own copy of the id, used for both the key and the request. The key comes from a
    // member, so it outlives this call and a repeated attempt asks the same m_deleteKey.
    const receiving::Deletion deletion{m_initial->id};
    const ActionKey key = m_deleteKey.keyFor(deletion);
    m_busy = true;
    Q_EMIT changed();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx);
    const WriteResult result = co_await receivings.deleteReceiving(deletion.id, key);
    if (!alive)
        co_return;
    m_deleteKey.settle(result);
    m_busy = false;
    Q_EMIT changed();
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("O'chirilmadi")));
        co_return;
    }
    // Reached only when the server accepted the deletion; after a failure the page stays open with
    // its content.
    markClosed();
    snack(QStringLiteral("Kirim o'chirildi"));
    closeOwnPage();
}
