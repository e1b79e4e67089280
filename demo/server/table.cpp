/*
 * Holds rows in a hash for lookup by id and the ids in a list for their order; put and remove must
 * keep both in step, because rows() walks the list and looks up each id.
 */
#include "table.h"

#include "router.h"

#include <algorithm>

void Table::put(const QJsonObject &row)
{
    const QString id = row.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return;
    // Replacing a row keeps its original place.
    if (!m_rows.contains(id))
        m_order.append(id);
    m_rows.insert(id, row);
}

QJsonObject Table::require(const QString &id, const QString &notFound) const
{
    const auto it = m_rows.constFind(id);
    if (it == m_rows.constEnd())
        refuse(404, notFound);
    return *it;
}

bool Table::remove(const QString &id)
{
    if (!m_rows.remove(id))
        return false;
    m_order.removeOne(id);
    return true;
}

QList<QJsonObject> Table::rows() const
{
    QList<QJsonObject> out;
    out.reserve(m_order.size());
    for (const QString &id : m_order)
        out.append(m_rows.value(id));
    return out;
}

int Table::nextNumber(const QString &key) const
{
    // Starting from 0 numbers the first row 1; rows numbered 3 and 7 give 8.
    double top = 0;
    for (const QJsonObject &row : m_rows)
        top = std::max(top, row.value(key).toDouble());
    return int(top) + 1;
}
