#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// One relayed signal as the call screens read it.
struct SignalRow
{
    QString id;
    std::optional<QString> createdAt;
    QString type;
    std::optional<QString> from;
    std::optional<QString> payload; // a JSON document as text

    // None for a row without a text id (it is skipped).
    static std::optional<SignalRow> fromJson(const QJsonObject &json);
};

// Where a call's signal poll stands: the rows already handled and the
// "since" of the next read. Rows are claimed before anything is awaited, so
// overlapping polls handle each row once and in order.
class SignalCursor
{
public:
    std::optional<QString> since() const { return m_since; }
    // The rows of a read not handled before, now marked handled; "since"
    // follows the last row's createdAt, also when that is null.
    QList<SignalRow> take(const QList<QJsonObject> &rows);

private:
    std::optional<QString> m_since;
    QSet<QString> m_handled;
};
