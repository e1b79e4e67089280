#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

namespace catalog {
class Items;
}

// The search texts of a load, folded once into one buffer, and the hits of
// the queries typed since. A query that holds the previous one (a letter
// added) is looked for only in that one's hits; going back (a letter
// removed) finds the earlier answer kept. Nothing is allocated per
// keystroke once the buffers have grown.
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

    // The folded text of an item, as the search compares it.
    QStringView text(int item) const;

private:
    struct Step
    {
        QString query;
        std::vector<int> hits;
    };
    static constexpr size_t kSteps = 24;

    void scanAll(QStringView query, std::vector<int> &hits) const;

    QString m_text;                  // every item's text, each followed by a separator
    std::vector<qsizetype> m_starts; // item i is [m_starts[i], m_starts[i + 1] - 1)
    std::vector<int> m_all;
    std::vector<Step> m_steps; // each query holds the one below it
    size_t m_depth = 0;
};
