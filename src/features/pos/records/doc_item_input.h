#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One line of a stock document (receiving, stock-in, write-off, supplier
// order, return) as the editors hand it to the repository.
struct DocItemInput
{
    double price = 0;
    QString productId;
    double quantity = 0;

    QJsonObject toJson() const
    {
        return {{QStringLiteral("productId"), productId},
                {QStringLiteral("quantity"), quantity},
                {QStringLiteral("price"), price}};
    }

    static QJsonArray toJson(const QList<DocItemInput> &items)
    {
        QJsonArray out;
        for (const auto &item : items)
            out.append(item.toJson());
        return out;
    }
};
