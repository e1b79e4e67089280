#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One line of a stock document as a caller hands it to the repository.
struct DocItemInput
{
    QString productId;
    double quantity = 0;
    double price = 0;

    QJsonObject toJson() const
    {
        return QJsonObject{{QStringLiteral("productId"), productId},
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
