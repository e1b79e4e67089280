/*
 * Matches a typed query against texts by plain substring search. The fields must arrive already
 * folded the same way as the query, since they are compared as they are.
 */
#include "core/search_match.h"

#include "core/format.h"

#include <QRegularExpression>

namespace search {

bool wholeQueryMatch(const QString &normalisedFields, const QString &normalisedQuery)
{
    return normalisedQuery.isEmpty() || normalisedFields.contains(normalisedQuery);
}

QStringList queryTokens(const QString &query)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Folded before the split, so tokens compare with normalised fields; a blank query gives an
    // empty list, which everyTokenMatch() accepts.
    return fmt::normSearch(query.trimmed()).split(blanks, Qt::SkipEmptyParts);
}

bool everyTokenMatch(const QString &normalisedFields, const QStringList &tokens)
{
    for (const QString &token : tokens)
        if (!normalisedFields.contains(token))
            return false;
    return true;
}

bool anyFieldLowerMatch(const QStringList &lowerFields, const QString &lowerQuery)
{
    if (lowerQuery.isEmpty())
        return true;
    for (const QString &field : lowerFields)
        if (field.contains(lowerQuery))
            return true;
    return false;
}

} // namespace search
