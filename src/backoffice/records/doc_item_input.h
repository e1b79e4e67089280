#pragma once

#include "backoffice/ordered_json.h"

#include <QList>
#include <QString>

// One line of a stock document as a caller hands it to the repository. It
// goes out as {"productId", "quantity", "price"}, in that order.
struct DocItemInput
{
    QString productId;
    double quantity = 0;
    double price = 0;

    OrderedJson body() const
    {
        return OrderedJson::object()
            .add(QStringLiteral("productId"), productId)
            .add(QStringLiteral("quantity"), quantity)
            .add(QStringLiteral("price"), price);
    }

    // The lines in the caller's order.
    static OrderedJson body(const QList<DocItemInput> &items)
    {
        OrderedJson out = OrderedJson::array();
        for (const auto &item : items)
            out.append(item.body());
        return out;
    }

    // What tells one set of lines from another for an action's key.
    static QByteArray keyContent(const QList<DocItemInput> &items) { return body(items).keyContent(); }
};
