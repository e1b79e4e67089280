#include "backoffice/catalog_sync.h"

#include "core/app_context.h"
#include "core/format.h"
#include "data/db/app_database.h"
#include "backoffice/catalog_rows.h"

#include <QCoroFuture>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

QCoro::Task<int> CatalogSync::syncCatalog(QString pointId)
{
    RequestOptions rawBody;
    rawBody.decodeJson = false;
    const QString path = QStringLiteral("/api/retail-pos/products");
    const QueryItems query = Query().add(QStringLiteral("pointId"), pointId);
    const Reply r = co_await frame().get(path, query, rawBody);
    if (r.failed || r.status != 200)
        co_return -1;
    // A catalogue can hold 100,000 products: parse it off the UI thread.
    std::optional<QList<ProductsCompanion>> rows;
    {
        // Scoped: the future's copy of the rows must go before the hand-over.
        QFuture<std::optional<QList<ProductsCompanion>>> parsing =
            QtConcurrent::run([body = r.raw, pointId] { return catalogRows(body, pointId); });
        rows = co_await parsing;
    }
    if (!rows)
        co_return -1;
    const int count = int(rows->size());
    try {
        // Moved: the last copy, freed on the database's thread.
        co_await frame().context().get<AppDatabase>().replaceProducts(pointId, std::move(*rows));
    } catch (const DatabaseError &) {
        co_return -1;
    }
    co_return count;
}

QCoro::Task<QList<RetailPoint>> CatalogSync::syncPoints()
{
    const QString path = QStringLiteral("/api/retail-points");
    const Reply r = co_await frame().get(path);
    AppDatabase &db = frame().context().get<AppDatabase>();
    const auto data = readData(r);
    if (data && data->isArray()) {
        const QDateTime now = frame().context().clock().now();
        QList<RetailPointsCompanion> rows;
        QStringList ids;
        bool readable = true;
        for (const QJsonValue &v : data->toArray()) {
            auto row = v.isObject() ? pointRow(v.toObject(), now) : std::nullopt;
            if (!row) {
                readable = false;
                break;
            }
            ids << row->id.value();
            rows << std::move(*row);
        }
        if (readable) {
            try {
                co_await db.upsertPoints(rows);
                // Points of another account or organisation must not stay selectable.
                co_await db.removePointsExcept(ids);
            } catch (const DatabaseError &) {
            }
        }
    }
    co_return co_await db.allPoints();
}

QCoro::Task<QList<Product>> CatalogSync::localProducts(QString pointId)
{
    co_return co_await frame().context().get<AppDatabase>().productsForPoint(pointId);
}

QList<Product> searchProducts(const QList<Product> &rows, const QString &text, int limit)
{
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList tokens = fmt::normSearch(text.trimmed()).split(blanks, Qt::SkipEmptyParts);
    QList<Product> found;
    for (const Product &p : rows) {
        if (found.size() >= limit)
            break;
        bool match = true;
        if (!tokens.isEmpty()) {
            const QString hay = fmt::normSearch(p.name + u' ' + p.article.value_or(QString()) + u' ' +
                                                p.barcode.value_or(QString()));
            for (const QString &t : tokens) {
                if (!hay.contains(t)) {
                    match = false;
                    break;
                }
            }
        }
        if (match)
            found.append(p);
    }
    return found;
}

QCoro::Task<QList<Product>> CatalogSync::searchLocalProducts(QString pointId, QString text)
{
    AppDatabase &db = frame().context().get<AppDatabase>();
    QList<Product> rows = co_await db.productsForPoint(pointId);
    if (rows.isEmpty()) {
        // No catalogue for this point yet: every point's, each product once.
        const QList<Product> all = co_await frame().context().get<AppDatabase>().allProducts();
        QSet<QString> seen;
        for (const Product &p : all) {
            if (!seen.contains(p.id)) {
                seen.insert(p.id);
                rows.append(p);
            }
        }
    }
    QFuture<QList<Product>> matching = QtConcurrent::run(
        [rows = std::move(rows), text] { return searchProducts(rows, text, kSearchLimit); });
    co_return co_await matching;
}

QCoro::Task<std::optional<Product>> CatalogSync::findProductByBarcode(QString pointId, QString code)
{
    const QString wanted = code.trimmed();
    // An empty code would match any product without a barcode.
    if (wanted.isEmpty())
        co_return std::nullopt;
    const QList<Product> rows = co_await frame().context().get<AppDatabase>().productsForPoint(pointId);
    for (const Product &p : rows) {
        if (p.barcode.value_or(QString()) == wanted || p.article.value_or(QString()) == wanted)
            co_return p;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Product>> CatalogSync::localProductById(QString pointId, QString productId)
{
    const QList<Product> rows = co_await frame().context().get<AppDatabase>().productsForPoint(pointId);
    for (const Product &p : rows) {
        if (p.id == productId)
            co_return p;
    }
    co_return std::nullopt;
}
