#include "features/products/product_search.h"

#include "features/products/product_catalog.h"

#include <algorithm>
#include <bit>

namespace {
// Ends each text, so a hit never runs into the next item's text.
constexpr char kEnd = '\0';
} // namespace

ProductSearch::ProductSearch()
{
    // Steps are never moved while one of them is read.
    m_steps.resize(kSteps);
}

void ProductSearch::clear()
{
    m_text = std::string();
    m_starts = {};
    m_all = {};
    m_depth = 0;
    for (Step &s : m_steps)
        s = Step();
    for (auto &bits : m_holding)
        bits = {};
    m_candidates = {};
}

void ProductSearch::reset(const catalog::Items &items)
{
    clear();
    const qsizetype n = items.size();
    m_starts.reserve(size_t(n) + 1);
    m_all.resize(size_t(n));
    // Room for every text as it is, its code and separators: folding mostly
    // keeps or drops bytes, so this is near the size. Trimming copies the
    // whole buffer, so a little room to spare stays.
    const ListedProducts &list = items.listed();
    size_t total = 0;
    for (qsizetype i = 0; i < n; ++i)
        total += list.utf8(i, ListedProducts::Name).size() + list.utf8(i, ListedProducts::Article).size() +
                 list.utf8(i, ListedProducts::Barcode).size() + 16;
    m_text.reserve(total);
    QString folded;
    QString scratch;
    for (qsizetype i = 0; i < n; ++i) {
        m_starts.push_back(qsizetype(m_text.size()));
        folded.resize(0); // keeps its room
        catalog::appendSearchText(folded, items, int(i), scratch);
        appendUtf8(m_text, folded);
        m_text.push_back(kEnd);
        m_all[size_t(i)] = int(i);
    }
    m_starts.push_back(qsizetype(m_text.size()));
    if (m_text.capacity() - m_text.size() > m_text.size() / 8)
        m_text.shrink_to_fit();
    indexBytes();
}

void ProductSearch::indexBytes()
{
    const size_t words = (m_all.size() + 63) / 64;
    for (size_t i = 0; i < m_all.size(); ++i) {
        for (const char c : text(int(i))) {
            std::vector<uint64_t> &bits = m_holding[static_cast<unsigned char>(c)];
            if (bits.empty())
                bits.resize(words);
            bits[i / 64] |= uint64_t(1) << (i % 64);
        }
    }
}

void ProductSearch::appendUtf8(std::string &out, QStringView text)
{
    const size_t at = out.size();
    const auto room = size_t(m_encoder.requiredSpace(text.size()));
    if (out.capacity() < at + room)
        out.reserve(std::max(at + room, out.capacity() + out.capacity() / 4));
    out.resize(at + room);
    char *const end = m_encoder.appendToBuffer(out.data() + at, text);
    out.resize(size_t(end - out.data()));
}

std::string_view ProductSearch::text(int item) const
{
    const auto start = size_t(m_starts[size_t(item)]);
    return std::string_view(m_text).substr(start, size_t(m_starts[size_t(item) + 1]) - start - 1);
}

// The items holding every byte of the query are the candidates; for a
// one-byte query they are the hits.
void ProductSearch::scanAll(std::string_view query, std::vector<int> &hits)
{
    bool first = true;
    for (const char c : query) {
        const std::vector<uint64_t> &bits = m_holding[static_cast<unsigned char>(c)];
        if (bits.empty())
            return;
        if (first)
            m_candidates.assign(bits.begin(), bits.end());
        else
            for (size_t w = 0; w < bits.size(); ++w)
                m_candidates[w] &= bits[w];
        first = false;
    }
    const bool exact = query.size() == 1;
    for (size_t w = 0; w < m_candidates.size(); ++w) {
        for (uint64_t word = m_candidates[w]; word != 0; word &= word - 1) {
            const int i = int(w * 64) + std::countr_zero(word);
            if (exact || text(i).find(query) != std::string_view::npos)
                hits.push_back(i);
        }
    }
}

const std::vector<int> &ProductSearch::find(const QString &foldedQuery)
{
    if (foldedQuery.isEmpty())
        return m_all;
    m_query.clear();
    appendUtf8(m_query, foldedQuery);
    const std::string_view query(m_query);
    // Back to the latest query this one holds.
    while (m_depth > 0 && query.find(m_steps[m_depth - 1].query) == std::string_view::npos)
        --m_depth;
    if (m_depth > 0 && m_steps[m_depth - 1].query == query)
        return m_steps[m_depth - 1].hits;
    if (m_depth == kSteps) {
        // The oldest step gives its place to the newest.
        std::rotate(m_steps.begin(), m_steps.begin() + 1, m_steps.end());
        --m_depth;
    }
    Step &step = m_steps[m_depth];
    step.query.assign(query);
    step.hits.clear();
    if (m_depth == 0) {
        scanAll(query, step.hits);
    } else {
        for (int i : m_steps[m_depth - 1].hits)
            if (text(i).find(query) != std::string_view::npos)
                step.hits.push_back(i);
    }
    ++m_depth;
    return step.hits;
}
