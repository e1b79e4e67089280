#pragma once

#include "backoffice/records/listed_product.h"

#include <QByteArray>
#include <QList>

struct ProductsList
{
    ListedProducts products;
    double stockValue = 0;
};

// The body of a 200 products list reply: "data" a list of objects (else no
// products), "stats"."stockValue". Read straight into records, without
// QJsonDocument and without a text object per field: a whole catalogue as a
// document is several times the reply in small blocks, which leave the
// records scattered over a heap that stays that large. A body the fast parser
// declines is read as a document, with the same results. A body may open
// with a byte-order mark; a text never does (text_marks.h).
ProductsList readProductsList(QByteArray body);

// The same through QJsonDocument.
ProductsList readProductsListDocument(const QByteArray &body);
