#include "features/documents/sale_picker_state.h"

#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "features/documents/doc_list_screen_state.h"

SalePickRow SalePickRow::of(const Sale &sale)
{
    SalePickRow r;
    r.id = sale.id;
    r.number = sale.numberText;
    QStringList title;
    if (sale.pointName && !sale.pointName->isEmpty())
        title << *sale.pointName;
    if (const QDateTime t = sale.time(); t.isValid())
        title << doclist::dateTimeText(t);
    r.title = title.join(QStringLiteral(" · "));
    r.subtitle = fmt::money(sale.total) + QStringLiteral(" so'm");
    return r;
}

SalePickerState::SalePickerState(QObject *parent)
    : PickerSheetState(parent)
{
}

void SalePickerState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // The sales on show answered another text: a failed search for this
    // one shows the error, not them.
    forgetShown();
    Q_EMIT queryChanged();
    run(query);
}

QCoro::Task<> SalePickerState::run(QString text)
{
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_searches.begin();
    setLoading(true);
    SalesQuery query;
    query.q = text; // blanks only send no term
    records::ListRead<Sale> read = co_await SalesEndpoints::of(ctx()).loadSales(kTake, query);
    if (!alive || !m_searches.accept(ticket))
        co_return;
    // A failed search is no "Chek topilmadi": the error with its retry, or,
    // when this text's sales are on show, they stay and the snack says so.
    if (!read) {
        if (!readFailed()) {
            m_rows.replace({});
            setHighlight(0);
        }
        co_return;
    }
    QList<SalePickRow> rows;
    for (const Sale &s : *read)
        rows << SalePickRow::of(s);
    m_rows.replace(rows);
    setHighlight(0);
    readDone(rows.isEmpty());
}

bool SalePickerState::enter()
{
    if (m_rows.count() == 0 || m_searches.pending())
        return false;
    choose(highlight());
    return true;
}

void SalePickerState::choose(int row)
{
    if (row < 0 || row >= m_rows.count() || m_rows.at(row).id.isEmpty())
        return;
    const SalePickRow &r = m_rows.at(row);
    Q_EMIT chosen(QVariantMap{{QStringLiteral("id"), r.id}, {QStringLiteral("number"), r.number}});
}
