#include "features/payments/receiving_picker.h"

#include "backoffice/receiving_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"

ReceivingPickRow ReceivingPickRow::of(const QVariantMap &receiving)
{
    ReceivingPickRow r;
    r.id = receiving.value(QStringLiteral("id")).toString();
    r.number = receiving.value(QStringLiteral("number")).toString();
    const QString name = receiving.value(QStringLiteral("name")).toString();
    r.title = name.isEmpty() ? QStringLiteral("—") : name;
    r.matchName = name.toLower();
    const double total = receiving.value(QStringLiteral("total")).toDouble();
    const double paid = receiving.value(QStringLiteral("paid")).toDouble();
    r.subtitle = QStringLiteral("Jami: ") + fmt::money(total) + QStringLiteral(" · To'langan: ") +
                 fmt::money(paid) + QStringLiteral(" · Qoldiq: ") + fmt::money(total - paid);
    return r;
}

namespace receivingpicker {

QUrl sheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Payments/ReceivingPickerSheet.qml"));
}

QVariantMap toMap(const ReceivingBrief &r)
{
    return {{QStringLiteral("id"), r.id},
            {QStringLiteral("number"), r.number},
            {QStringLiteral("name"), r.counterpartyName},
            {QStringLiteral("total"), r.total},
            {QStringLiteral("paid"), r.paid}};
}

} // namespace receivingpicker

QCoro::Task<std::optional<ReceivingBrief>> showReceivingPicker(AppContext &ctx, AliveGuard::Watch opener)
{
    const records::ListRead<ReceivingBrief> read = co_await ReceivingEndpoints::of(ctx).loadReceivings();
    if (!opener)
        co_return std::nullopt;
    const QList<ReceivingBrief> all = read.value_or(QList<ReceivingBrief>());
    QVariantList maps;
    for (const ReceivingBrief &r : all)
        maps << receivingpicker::toMap(r);
    const QVariantMap properties{{QStringLiteral("receivings"), maps}};
    const QVariant answer =
        co_await ctx.get<Navigator>().push(receivingpicker::sheetUrl(), properties, Navigator::Sheet);
    if (!opener)
        co_return std::nullopt;
    const QVariant plain = Navigator::plain(answer);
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
    setLoading(false);
}

void ReceivingPickerState::setReceivings(const QVariantList &receivings)
{
    m_receivings = receivings;
    m_all.clear();
    for (const QVariant &v : receivings)
        m_all << ReceivingPickRow::of(Navigator::plain(v).toMap());
    filter();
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
    setHighlight(0);
}

bool ReceivingPickerState::enter()
{
    if (highlight() >= m_rows.count())
        return false;
    choose(highlight());
    return true;
}

void ReceivingPickerState::choose(int row)
{
    if (row >= 0 && row < m_rows.count())
        Q_EMIT chosen(m_rows.at(row).id);
}
