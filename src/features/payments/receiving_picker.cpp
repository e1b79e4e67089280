/*
 * Lets the user pick one receiving from a sheet and hands the full record back to the caller.
 * showReceivingPicker reads the receivings, opens the sheet with them and turns its answer into a
 * record. Inside the sheet, ReceivingPickerState keeps display rows in m_all and shows those that
 * filter() lets through. An answer is an id when the opener supplied the records, and a whole
 * record when the sheet read them itself through readAgain.
 */
#include "features/payments/receiving_picker.h"

#include "backoffice/receiving_endpoints.h"
#include "backoffice/records/record_reader.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"

ReceivingPickRow ReceivingPickRow::of(const ReceivingBrief &receiving)
{
    ReceivingPickRow r;
    r.id = receiving.id;
    r.number = receiving.number;
    const QString &name = receiving.counterpartyName;
    r.title = name.isEmpty() ? QStringLiteral("—") : name;
    // Lower-cased once here, so filter() need not do it for every row at each keystroke.
    r.matchName = name.toLower();
    const double total = receiving.total;
    const double paid = receiving.paid;
    // The remainder is total less paid and is not clamped: 500 with 700 paid gives -200.
    r.subtitle = QStringLiteral("Jami: ") + fmt::money(total) + QStringLiteral(" · To'langan: ") +
                 fmt::money(paid) + QStringLiteral(" · Qoldiq: ") + fmt::money(total - paid);
    return r;
}

namespace receivingpicker {

QUrl sheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Payments/ReceivingPickerSheet.qml"));
}

QVariant entry(const ReceivingBrief &r)
{
    return QVariant::fromValue(r);
}

} // namespace receivingpicker

// `ctx` is held by reference across both waits, so it must outlive the task.
QCoro::Task<std::optional<ReceivingBrief>> showReceivingPicker(AppContext &ctx, AliveGuard::Watch opener)
{
    const records::ListRead<ReceivingBrief> read = co_await ReceivingEndpoints::of(ctx).loadReceivings();
    if (!opener)
        co_return std::nullopt;
    // A failed read gives an empty list here; the "failed" property is what tells the sheet it was
    // an error.
    const QList<ReceivingBrief> all = read.value_or(QList<ReceivingBrief>());
    QVariantList entries;
    for (const ReceivingBrief &r : all)
        entries << receivingpicker::entry(r);
    QVariantMap properties{{QStringLiteral("receivings"), entries}};
    if (!read)
        properties.insert(QStringLiteral("failed"), true);
    const QVariant answer =
        co_await ctx.get<Navigator>().push(receivingpicker::sheetUrl(), properties, Navigator::Sheet);
    // The opener may have gone while the sheet was open, so it is checked again after this second
    // wait.
    if (!opener)
        co_return std::nullopt;
    const QVariant plain = Navigator::plain(answer);
    // Read by the sheet itself after "Qayta urinish".
    if (plain.metaType() == QMetaType::fromType<ReceivingBrief>())
        co_return plain.value<ReceivingBrief>();
    // Neither a record nor an id means nothing was chosen.
    if (plain.typeId() != QMetaType::QString)
        co_return std::nullopt;
    const QString id = plain.toString();
    for (const ReceivingBrief &r : all)
        if (r.id == id)
            co_return r;
    co_return std::nullopt;
}

ReceivingPickerState::ReceivingPickerState(QObject *parent)
    : PickerSheetState(parent)
{
    // The rows arrive through the receivings property, so there is nothing to wait for at first.
    setLoading(false);
}

void ReceivingPickerState::setReceivings(const QVariantList &receivings)
{
    m_receivings = receivings;
    m_all.clear();
    for (const QVariant &v : receivings)
        if (const std::optional<ReceivingBrief> r = records::fromVariant<ReceivingBrief>(v))
            m_all << ReceivingPickRow::of(*r);
    filter();
}

void ReceivingPickerState::setFailed(bool failed)
{
    m_failed = failed;
    if (failed)
        readFailed(kReadFailed);
}

// On failure m_read and the rows stay as they were, and only the error is shown.
QCoro::Task<> ReceivingPickerState::readAgain()
{
    const auto ticket = m_reads.begin();
    const auto alive = this->alive();
    setLoading(true);
    const records::ListRead<ReceivingBrief> read = co_await ReceivingEndpoints::of(ctx()).loadReceivings();
    // If two reads overlap, the ticket of the earlier one is refused, so a late answer cannot
    // replace newer rows.
    if (!alive || !m_reads.accept(ticket))
        co_return;
    if (!read) {
        readFailed(kReadFailed);
        co_return;
    }
    // Kept so that choose() can emit the record: the opener's own list does not hold what was read
    // here.
    m_read = *read;
    QVariantList entries;
    for (const ReceivingBrief &r : m_read)
        entries << receivingpicker::entry(r);
    setReceivings(entries);
    readDone(m_read.isEmpty());
}

void ReceivingPickerState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    filter();
    Q_EMIT queryChanged();
}

void ReceivingPickerState::filter()
{
    const QString q = m_query.toLower();
    QList<ReceivingPickRow> rows;
    for (const ReceivingPickRow &r : m_all)
        if (q.isEmpty() || r.number.contains(q) || (!r.matchName.isEmpty() && r.matchName.contains(q)))
            rows << r;
    m_rows.replace(rows);
    // The old highlight pointed into the previous rows.
    setHighlight(0);
}

bool ReceivingPickerState::enter()
{
    // Also covers an empty list, where no row can be chosen.
    if (highlight() >= m_rows.count())
        return false;
    choose(highlight());
    return true;
}

void ReceivingPickerState::choose(int row)
{
    if (row < 0 || row >= m_rows.count())
        return;
    const QString id = m_rows.at(row).id;
    for (const ReceivingBrief &r : m_read)
        if (r.id == id) {
            Q_EMIT chosen(QVariant::fromValue(r));
            return;
        }
    // Not read by the sheet: the opener finds this id in the list it passed in.
    Q_EMIT chosen(id);
}
