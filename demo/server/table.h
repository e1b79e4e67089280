#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Rows keyed by their "id", kept in insertion order (lists answer oldest first
// unless a route sorts them).
class Table
{
public:
    void put(const QJsonObject &row);
    bool contains(const QString &id) const { return m_rows.contains(id); }
    QJsonObject get(const QString &id) const { return m_rows.value(id); }
    // The row, or a 404 refusal with the given text.
    QJsonObject require(const QString &id, const QString &notFound) const;
    bool remove(const QString &id);
    QList<QJsonObject> rows() const;
    qsizetype size() const { return m_order.size(); }
    // The largest number under `key` of any row plus one.
    int nextNumber(const QString &key = QStringLiteral("number")) const;

private:
    QStringList m_order;
    QHash<QString, QJsonObject> m_rows;
};
