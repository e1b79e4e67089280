/*
 * Shows the payment register page by page, with a search done by the server and a direction filter
 * applied here. Loaded payments collect in one list, and each change of pages or filter rebuilds
 * the visible rows from it. First pages and later pages draw tickets from the same counter, so a
 * reply overtaken by a newer request is dropped. Opening a payment or the new payment form reloads
 * the register when a change is reported back.
 */
#include "features/payments/payments_screen_state.h"

#include "backoffice/counterparty_endpoints.h"
#include "core/app_context.h"
#include "features/payments/payment_detail_state.h"
#include "ui/kit_dialogs.h"

PaymentsScreenState::~PaymentsScreenState()
{
    endAlive();
}

bool PaymentsScreenState::shows(const Payment &p) const
{
    if (m_filter == u"ALL")
        return true;
    return m_filter == u"INCOMING" ? p.incoming() : !p.incoming();
}

void PaymentsScreenState::showVisible()
{
    QList<PaymentRow> rows;
    // Rebuilt in step with the rows, because showPaymentTask uses a row number as an index into
    // this list.
    m_visible.clear();
    for (const Payment &p : m_loaded)
        if (shows(p)) {
            rows << PaymentRow::of(p);
            m_visible << p;
        }
    m_rows.replace(rows);
    // "Nothing found" only once no page remains to be searched.
    setEmpty(rows.isEmpty() && !m_hasMore && !m_pages.pending());
    Q_EMIT changed();
    // If the filter hides all that is loaded, the next page is fetched, and its arrival comes back
    // here until a row matches or the pages run out.
    if (rows.isEmpty() && m_hasMore && !m_pages.pending() && error().isEmpty() && !loading())
        loadMore();
}

QCoro::Task<> PaymentsScreenState::load()
{
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_pages.begin();
    m_hasMore = true;
    // Rows on show stay until the new first page replaces them.
    if (m_loaded.isEmpty())
        setLoading(true);
    Q_EMIT changed();
    // Copied because the search may change during the wait, and the reply belongs to the text it
    // was asked with.
    const QString search = m_search;
    records::ListRead<Payment> read = co_await CounterpartyEndpoints::of(ctx()).paymentsPage(search, 0);
    if (!alive || !m_pages.accept(ticket))
        co_return;
    if (!read) {
        // Rows of another search would pass for this one's answer.
        if (search != m_shownSearch) {
            m_loaded.clear();
            m_visible.clear();
            m_rows.replace({});
            forgetShown();
        }
        m_hasMore = false;
        readFailed();
        Q_EMIT changed();
        co_return;
    }
    // A full page suggests another one; when the total is an exact multiple, one further read
    // returns nothing and ends the paging.
    m_hasMore = read->size() >= CounterpartyEndpoints::kPaymentPage;
    m_loaded = std::move(*read);
    m_shownSearch = search;
    readDone(false);
    showVisible();
}

QCoro::Task<> PaymentsScreenState::loadMore()
{
    if (m_pages.pending() || !m_hasMore || m_loaded.isEmpty())
        co_return;
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_pages.begin();
    Q_EMIT changed();
    const QString search = m_search;
    // Counts every loaded payment, not just those passing the filter: with 50 loaded and 3
    // visible, the next page starts at 50.
    const int skip = int(m_loaded.size());
    records::ListRead<Payment> read = co_await CounterpartyEndpoints::of(ctx()).paymentsPage(search, skip);
    if (!alive || !m_pages.accept(ticket))
        co_return;
    if (!read) {
        // The paging ends here, as on the last page; a pull reloads.
        m_hasMore = false;
        snack(kRefreshFailedText);
        // With no further page expected, an empty result can now be shown as such.
        showVisible();
        co_return;
    }
    m_hasMore = read->size() >= CounterpartyEndpoints::kPaymentPage;
    m_loaded << *read;
    showVisible();
}

void PaymentsScreenState::submitSearch(const QString &text)
{
    m_search = text.trimmed();
    load();
}

void PaymentsScreenState::setFilter(const QString &filter)
{
    if (filter != u"ALL" && filter != u"INCOMING" && filter != u"OUTGOING")
        return;
    // Only the view changes; the loaded payments stay, and pages are fetched only if nothing
    // matches.
    m_filter = filter;
    showVisible();
}

void PaymentsScreenState::scrolled(double left)
{
    if (left <= kNearEndPx)
        loadMore();
}

QCoro::Task<> PaymentsScreenState::showPaymentTask(int row)
{
    if (row < 0 || row >= m_visible.size())
        co_return;
    const auto alive = this->alive();
    // The sheet gets its own copy of the payment, so a reload behind it does not change what it
    // shows.
    const QVariantMap args{{QStringLiteral("payment"), QVariant::fromValue(m_visible.at(row))}};
    const bool changedThere = co_await open<bool>(PaymentDetailState::sheetUrl(), args, Navigator::Sheet);
    if (alive && changedThere)
        load();
}

QCoro::Task<> PaymentsScreenState::newPaymentTask()
{
    const auto alive = this->alive();
    const bool saved = co_await open<bool>(Routes::PaymentForm);
    if (alive && saved)
        load();
}
