#pragma once

#include <QString>
#include <QStringEncoder>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {
class Items;
}

// The search texts of a load, folded once into one buffer, and the hits of
// the queries typed since. The buffer is UTF-8: half the size of the folded
// texts for the Latin names most shops have, with the same hits, since UTF-8
// keeps every character whole. A query that holds the previous one (a
// letter added) is looked for only in that one's hits; going back (a letter
// removed) finds the earlier answer kept. A new query (the first letter, or
// text pasted over another) starts from a table of which items hold each
// byte, instead of reading every text. Nothing is allocated per keystroke
// once the buffers have grown.
class ProductSearch
{
public:
    ProductSearch();

    void reset(const catalog::Items &items);
    void clear();
    int size() const { return int(m_all.size()); }

    // Indices, ascending, of the items whose folded text holds the folded
    // query as one substring; every item for an empty query. Valid until
    // the next call.
    const std::vector<int> &find(const QString &foldedQuery);

private:
    struct Step
    {
        std::string query;
        std::vector<int> hits;
    };
    static constexpr size_t kSteps = 24;

    // The folded text of an item, as the search compares it.
    std::string_view text(int item) const;
    void appendUtf8(std::string &out, QStringView text);
    void scanAll(std::string_view query, std::vector<int> &hits);
    void indexBytes();

    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::string m_query;             // the query being looked for, in UTF-8
    std::string m_text;              // every item's text, each followed by a separator
    std::vector<qsizetype> m_starts; // item i is [m_starts[i], m_starts[i + 1] - 1)
    std::vector<int> m_all;
    // Per byte value, one bit per item whose text holds it; empty for a byte
    // no text holds.
    std::array<std::vector<uint64_t>, 256> m_holding;
    std::vector<uint64_t> m_candidates;
    std::vector<Step> m_steps; // each query holds the one below it
    size_t m_depth = 0;
};
