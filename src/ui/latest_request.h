#pragma once

#include <QtGlobal>

// Drops answers to older requests of one kind (one member per kind: search,
// page load, totals...). Each request takes a ticket; only the newest
// ticket's answer is used, whatever order the answers arrive in:
//
//     const auto ticket = m_search.begin();
//     const auto alive = m_alive.watch();
//     auto rows = co_await repo.search(query);
//     if (!alive || !m_search.accept(ticket))
//         co_return; // gone, or a newer search was started
//
// While the newest request has not answered, `pending()` is true: a key
// press that acts on the results (Enter adds the first hit) must not act on
// the stale ones still shown.
class LatestRequest
{
public:
    using Ticket = quint64;

    Ticket begin()
    {
        m_answered = false;
        return ++m_latest;
    }
    // True when `ticket` is the newest request; its answer then settles the kind.
    bool accept(Ticket ticket)
    {
        if (ticket != m_latest)
            return false;
        m_answered = true;
        return true;
    }
    bool isLatest(Ticket ticket) const { return ticket == m_latest; }
    bool pending() const { return !m_answered; }
    // Forgets every request in flight (the screen was cleared or reset).
    void dropAll()
    {
        ++m_latest;
        m_answered = true;
    }

private:
    Ticket m_latest = 0;
    bool m_answered = true;
};
