#pragma once

#include <QString>
#include <QStringList>

// The three ways list screens match a typed query. The texts they take are
// prepared once per load; only the query is prepared per keystroke.
namespace search {

// Products tab: the whole normalised query is one substring of the fields
// joined by blanks, so "non 12" finds a name ending in "non" whose next field
// starts with "12". An empty query matches everything.
bool wholeQueryMatch(const QString &normalisedFields, const QString &normalisedQuery);

// Product picker: every token of the query occurs somewhere in the joined
// fields, in any order. No tokens match everything.
QStringList queryTokens(const QString &query);
bool everyTokenMatch(const QString &normalisedFields, const QStringList &tokens);

// Stock screen: the trimmed, lower-cased query is a substring of one of the
// lower-cased fields (no punctuation is dropped).
bool anyFieldLowerMatch(const QStringList &lowerFields, const QString &lowerQuery);

} // namespace search
