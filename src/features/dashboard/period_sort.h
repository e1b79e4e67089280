#pragma once

#include <QDateTime>
#include <QString>
#include <algorithm>

// What the period screens share: their client sorts and the time a missing
// date sorts as.
namespace periodsort {

// An absent or unparsable date sorts as 1 January 2000, local time.
inline QDateTime orMissing(const QDateTime &time)
{
    static const QDateTime missing(QDate(2000, 1, 1), QTime(0, 0));
    return time.isValid() ? time : missing;
}

// Sorts by `key(item)`, reversed for descending order; ties keep no
// particular order (stable here).
template <typename List, typename Key> void sortBy(List &items, bool ascending, Key key)
{
    std::stable_sort(items.begin(), items.end(), [&](const auto &a, const auto &b) {
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
}

} // namespace periodsort
