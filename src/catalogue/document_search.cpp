/*
 * Searches the products for each changed text and holds the hits with the row the arrow keys have
 * reached. setText() starts run() without waiting for it, so several searches can be under way at
 * once, and a ticket from m_request decides which answer may replace the hits. key() moves the
 * selection itself but leaves adding or creating a product to its caller.
 */
#include "catalogue/document_search.h"

#include "catalogue/local_catalogue.h"

#include <algorithm>

QStringList DocumentSearch::hitIds() const
{
    QStringList ids;
    for (const Product &p : m_hits)
        ids << p.id;
    return ids;
}

QString DocumentSearch::createText() const
{
    return localcat::createOffer(m_text);
}

bool DocumentSearch::setText(AppContext &ctx, const QString &text)
{
    if (text == m_text)
        return false;
    m_text = text;
    Q_EMIT changed();
    run(ctx, text);
    return true;
}

QCoro::Task<> DocumentSearch::run(AppContext &ctx, QString text)
{
    if (text.trimmed().isEmpty()) {
        // A blank text starts no search to outdate the earlier ones, so they are dropped here; a
        // late answer would otherwise refill the emptied list.
        m_request.dropAll();
        m_hits.clear();
        m_selected = -1;
        Q_EMIT changed();
        co_return;
    }
    const auto ticket = m_request.begin();
    const auto alive = m_alive.watch();
    const std::optional<QList<Product>> rows = co_await localcat::searchSelected(ctx, text, kMaxHits, alive);
    // The object is tested before its members are used. A failed read returns here too, leaving
    // the previous hits and selection in place.
    if (!alive || !m_request.accept(ticket) || !rows)
        co_return;
    m_hits = *rows;
    m_selected = m_hits.isEmpty() ? -1 : 0;
    Q_EMIT changed();
    Q_EMIT answered();
}

void DocumentSearch::clear()
{
    m_request.dropAll();
    m_text.clear();
    m_hits.clear();
    m_selected = -1;
    Q_EMIT changed();
}

DocumentSearch::Key DocumentSearch::key(int key)
{
    const bool creatable = !m_text.trimmed().isEmpty();
    // The offer counts as one more row: with 3 hits and a text, count is 4 and Down stops at 3,
    // the offer's index.
    const int count = int(m_hits.size()) + (creatable ? 1 : 0);
    if (count == 0)
        return Key::Ignored;
    switch (key) {
    case Qt::Key_Down:
        m_selected = m_selected < 0 ? 0 : std::min(m_selected + 1, count - 1);
        Q_EMIT changed();
        return Key::Moved;
    case Qt::Key_Up:
        m_selected = std::max(m_selected - 1, 0);
        Q_EMIT changed();
        return Key::Moved;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0 && m_selected < m_hits.size())
            return Key::AddHit;
        if (creatable && m_selected == m_hits.size())
            return Key::Create;
        return Key::Ignored;
    default:
        return Key::Ignored;
    }
}

QCoro::Task<> DocumentSearch::createNamed(AppContext &ctx)
{
    const QString text = m_text.trimmed();
    if (text.isEmpty())
        co_return;
    const auto alive = m_alive.watch();
    const bool created = co_await localcat::createNamed(ctx, text);
    if (!alive || !created)
        co_return;
    // Calls run() directly, because setText() returns early for a text it already holds.
    co_await run(ctx, text);
}
