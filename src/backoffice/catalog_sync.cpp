#include "backoffice/catalog_sync.h"

#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_rows.h"
#include "core/app_context.h"
#include "core/format.h"
#include "data/db/app_database.h"

#include <QCoroFuture>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// The number of rows of the list that counts: a repeated "data" starts over.
class CountingWriter final : public ProductWriter
{
public:
    CountingWriter(ProductWriter &to, int &count)
        : m_to(to)
        , m_count(count)
    {
    }
    void add(const ProductText &row) override
    {
        m_to.add(row);
        ++m_count;
    }
    void clear() override
    {
        m_to.clear();
        m_count = 0;
    }
    void flush() override { m_to.flush(); }

private:
    ProductWriter &m_to;
    int &m_count;
};
} // namespace

QCoro::Task<int> CatalogSync::syncCatalog(QString pointId)
{
    RequestOptions rawBody;
    rawBody.decodeJson = false;
    rawBody.inPlace = true;
    const QString path = QStringLiteral("/api/retail-pos/products");
    const QueryItems query = Query().add(QStringLiteral("pointId"), pointId);
    Reply r = co_await frame().get(path, query, rawBody);
    if (r.failed || r.status != 200)
        co_return -1;
    // A catalogue can hold 100,000 products: it is read off the UI thread
    // while the database's thread writes the rows read so far, so the UI
    // thread only waits and no list of rows several times the reply's size is
    // ever built. The body is read where the client put it, with its store.
    // A refused reply rolls the write back.
    const auto written = std::make_shared<int>(0);
    AppDatabase::ProductProducer produce = [body = std::move(r.raw), store = std::move(r.rawStore),
                                            written](ProductWriter &writer) {
        CountingWriter counting(writer, *written);
        return readCatalogue(body, counting);
    };
    try {
        co_await frame().context().get<AppDatabase>().replaceProductsFrom(pointId, std::move(produce));
    } catch (const DatabaseError &) {
        co_return -1;
    }
    co_return *written;
}

std::optional<QList<RetailPointsCompanion>> replies::retailPoints(const Reply &reply, const QDateTime &now)
{
    const auto data = readData(reply);
    if (!data || !data->isArray())
        return std::nullopt;
    QList<RetailPointsCompanion> rows;
    for (const QJsonValue &v : data->toArray()) {
        auto row = v.isObject() ? pointRow(v.toObject(), now) : std::nullopt;
        if (!row)
            return std::nullopt;
        rows << std::move(*row);
    }
    return rows;
}

QCoro::Task<QList<RetailPoint>> CatalogSync::syncPoints()
{
    const QString path = QStringLiteral("/api/retail-points");
    // A database answer can come after the container went: the database
    // and this object are gone with it.
    QPointer<CatalogSync> self(this);
    const Reply r = co_await frame().get(path);
    AppDatabase &db = frame().context().get<AppDatabase>();
    const std::optional<QList<RetailPointsCompanion>> rows =
        replies::retailPoints(r, frame().context().clock().now());
    if (rows) {
        QStringList ids;
        for (const RetailPointsCompanion &row : *rows)
            ids << row.id.value();
        try {
            co_await db.upsertPoints(*rows);
            if (!self)
                co_return {};
            // Points of another account or organisation must not stay selectable.
            co_await db.removePointsExcept(ids);
        } catch (const DatabaseError &) {
        }
        if (!self)
            co_return {};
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
    QPointer<CatalogSync> self(this);
    AppDatabase &db = frame().context().get<AppDatabase>();
    QList<Product> rows = co_await db.productsForPoint(pointId);
    if (!self)
        co_return {};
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
