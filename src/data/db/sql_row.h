/*
 * Moves values between SQLite columns and record members, with the overload of read() or bind()
 * chosen by the member's type. readAll() walks a record's column list once to find the columns and
 * again for each row to fill it. NULL becomes none in an optional member and a DatabaseError in a
 * plain one.
 */
#pragma once

// Column values in and out of SQLite statements, shared by the database and
// its recovery of damaged files.

#include "data/db/database_error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <SQLiteCpp/Statement.h>
#include <optional>
#include <vector>

namespace dbrow {

[[noreturn]] inline void nullIn(const char *table, const char *column)
{
    throw DatabaseError(QStringLiteral("NULL in %1.%2").arg(QLatin1String(table), QLatin1String(column)));
}

inline QString textOf(const SQLite::Column &c)
{
    const char *text = c.getText(); // before getBytes(): it may convert the value
    // The explicit length keeps text that holds a zero character whole.
    return QString::fromUtf8(text, c.getBytes());
}

inline void read(const SQLite::Column &c, QString &out, const char *table, const char *column)
{
    if (c.isNull())
        nullIn(table, column);
    out = textOf(c);
}
inline void read(const SQLite::Column &c, std::optional<QString> &out, const char *, const char *)
{
    out = c.isNull() ? std::nullopt : std::optional<QString>(textOf(c));
}
inline void read(const SQLite::Column &c, double &out, const char *table, const char *column)
{
    if (c.isNull())
        nullIn(table, column);
    out = c.getDouble();
}
inline void read(const SQLite::Column &c, std::optional<qint64> &out, const char *, const char *)
{
    out = c.isNull() ? std::nullopt : std::optional<qint64>(c.getInt64());
}
inline void read(const SQLite::Column &c, QDateTime &out, const char *table, const char *column)
{
    if (c.isNull())
        nullIn(table, column);
    out = QDateTime::fromSecsSinceEpoch(c.getInt64());
}
inline void read(const SQLite::Column &c, std::optional<QDateTime> &out, const char *, const char *)
{
    out = c.isNull() ? std::nullopt : std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(c.getInt64()));
}

// Rows are built by column name, so an upgraded file (added columns at the
// end) reads the same as a new one.
template <typename Row, typename Visit>
QList<Row> readAll(SQLite::Statement &q, const char *table, Visit visit)
{
    // Looked up once, before stepping. Where an upgrade added product_number last, its index may
    // be 13 although it is visited fourth.
    std::vector<int> index;
    // Only gives the visitor members to walk; its values are not used.
    Row probe;
    visit(probe,
          [&](const char *, const char *column, auto &) { index.push_back(q.getColumnIndex(column)); });
    QList<Row> rows;
    while (q.executeStep()) {
        Row row;
        // Pairs members with indexes by position, so visit must keep the same order on every call.
        size_t i = 0;
        visit(row, [&](const char *, const char *column, auto &member) {
            read(q.getColumn(index[i++]), member, table, column);
        });
        rows.append(std::move(row));
    }
    return rows;
}

inline void bind(SQLite::Statement &s, int i, const QString &v)
{
    // The temporary string may go after the call because SQLiteCpp copies it. A null QString is
    // bound as empty text, not NULL.
    s.bind(i, v.toStdString());
}
inline void bind(SQLite::Statement &s, int i, double v)
{
    s.bind(i, v);
}
inline void bind(SQLite::Statement &s, int i, qint64 v)
{
    s.bind(i, static_cast<int64_t>(v));
}
inline void bind(SQLite::Statement &s, int i, const QDateTime &v)
{
    s.bind(i, static_cast<int64_t>(v.toSecsSinceEpoch())); // whole seconds
}
// None is bound as NULL explicitly: a reset statement keeps its old bindings, so skipping it would
// repeat the previous row's value.
template <typename T> void bind(SQLite::Statement &s, int i, const std::optional<T> &v)
{
    if (v)
        bind(s, i, *v);
    else
        s.bind(i);
}

} // namespace dbrow
