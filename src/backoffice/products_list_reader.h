#pragma once

#include "backoffice/records/listed_product.h"

#include <QByteArray>
#include <QList>
#include <optional>

struct ProductsList
{
    ListedProducts products;
    double stockValue = 0;
};

// The body of a 200 products list reply: "data" a list of objects (else no
// products), "stats"."stockValue". Read straight into records, without
// QJsonDocument and without a text object per field: a whole catalogue as a
// document is several times the reply in small blocks, which leave the
// records scattered over a heap that stays that large. A body the fast reader
// declines is read as a document, with the same results. A body may open
// with a byte-order mark; a text never does (text_marks.h).
ProductsList readProductsList(QByteArray body);

// The fast reader alone: none where it declines the body, which it does
// only past what its compact list holds (4 GiB of texts).
std::optional<ProductsList> readProductsListFast(const QByteArray &body);

// The same through QJsonDocument.
ProductsList readProductsListDocument(const QByteArray &body);
