#include "features/products/product_search.h"

#include "features/products/product_catalog.h"

#include <algorithm>

namespace {
// Ends each text, so a hit never runs into the next item's text. A query
// holding it is checked item by item instead.
constexpr QChar kEnd = QChar(0);
} // namespace

ProductSearch::ProductSearch()
{
    // Steps are never moved while one of them is read.
    m_steps.resize(kSteps);
}

void ProductSearch::clear()
{
    m_text = QString();
    m_starts = {};
    m_all = {};
    m_depth = 0;
    for (Step &s : m_steps)
        s = Step();
}

void ProductSearch::reset(const catalog::Items &items)
{
    clear();
    const qsizetype n = items.size();
    m_starts.reserve(size_t(n) + 1);
    m_all.resize(size_t(n));
    // Room for every text as it is, its code and separators: folding mostly
    // keeps or drops code units, so this is near the size and is trimmed to
    // it once written.
    const ListedProducts &list = items.listed();
    qsizetype total = 0;
    for (qsizetype i = 0; i < n; ++i)
        total += qsizetype(list.utf8(i, ListedProducts::Name).size() +
                           list.utf8(i, ListedProducts::Article).size() +
                           list.utf8(i, ListedProducts::Barcode).size()) +
                 16;
    m_text.reserve(total);
    QString scratch;
    for (qsizetype i = 0; i < n; ++i) {
        m_starts.push_back(m_text.size());
        catalog::appendSearchText(m_text, items, int(i), scratch);
        m_text.append(kEnd);
        m_all[size_t(i)] = int(i);
    }
    m_starts.push_back(m_text.size());
    m_text.squeeze();
}

QStringView ProductSearch::text(int item) const
{
    const qsizetype start = m_starts[size_t(item)];
    return QStringView(m_text).mid(start, m_starts[size_t(item) + 1] - start - 1);
}

void ProductSearch::scanAll(QStringView query, std::vector<int> &hits) const
{
    const QStringView all(m_text);
    if (query.contains(kEnd)) {
        for (int i : m_all)
            if (text(i).contains(query))
                hits.push_back(i);
        return;
    }
    qsizetype pos = 0;
    while ((pos = all.indexOf(query, pos)) >= 0) {
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
        hits.push_back(int(next - m_starts.begin()) - 1);
        pos = *next; // the rest of this item's text cannot add a hit
    }
}

const std::vector<int> &ProductSearch::find(const QString &foldedQuery)
{
    if (foldedQuery.isEmpty())
        return m_all;
    // Back to the latest query this one holds.
    while (m_depth > 0 && !foldedQuery.contains(m_steps[m_depth - 1].query))
        --m_depth;
    if (m_depth > 0 && m_steps[m_depth - 1].query == foldedQuery)
        return m_steps[m_depth - 1].hits;
    if (m_depth == kSteps) {
        // The oldest step gives its place to the newest.
        std::rotate(m_steps.begin(), m_steps.begin() + 1, m_steps.end());
        --m_depth;
    }
    Step &step = m_steps[m_depth];
    step.query = foldedQuery;
    step.hits.clear();
    if (m_depth == 0) {
        scanAll(foldedQuery, step.hits);
    } else {
        for (int i : m_steps[m_depth - 1].hits)
            if (text(i).contains(foldedQuery))
                step.hits.push_back(i);
    }
    ++m_depth;
    return step.hits;
}
