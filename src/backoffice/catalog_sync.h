#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/reply.h"

#include <QCoroTask>
#include <QList>

#include <optional>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

// The local catalogue of each retail point and the list of retail points:
// filled from the server, read by the screens that work offline.
class CatalogSync : public EndpointFamily<CatalogSync>
{
public:
    using EndpointFamily::EndpointFamily;

    // Replaces the point's catalogue with the server's; the number of rows
    // written, or -1 on any failure, which leaves the old catalogue whole.
    QCoro::Task<int> syncCatalog(QString pointId);
    // Stores the server's retail points and drops the ones it no longer
    // lists; every stored point, also when the fetch failed. Only the
    // final read's DatabaseError reaches the caller.
    QCoro::Task<QList<RetailPoint>> syncPoints();

    // The reads below pass DatabaseError on.
    QCoro::Task<QList<Product>> localProducts(QString pointId);
    // At most 50 rows holding every word of the text in name, article or
    // barcode; a point without rows searches every point's.
    QCoro::Task<QList<Product>> searchLocalProducts(QString pointId, QString text);
    // The first of the point's rows whose barcode or article is the trimmed code.
    QCoro::Task<std::optional<Product>> findProductByBarcode(QString pointId, QString code);
    QCoro::Task<std::optional<Product>> localProductById(QString pointId, QString productId);

    static constexpr int kSearchLimit = 50;
};

// The search rule on rows already read, in their order.
QList<Product> searchProducts(const QList<Product> &rows, const QString &text, int limit);

namespace replies {
// "data": the retail points as rows synced at `now`; none when no list came
// or one of them cannot be read (the stored points then stay as they are).
std::optional<QList<RetailPointsCompanion>> retailPoints(const Reply &reply, const QDateTime &now);
} // namespace replies
