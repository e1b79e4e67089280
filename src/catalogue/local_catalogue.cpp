/*
 * Gives the stock pages the selected point's products and opens the pages that scan, pick, show or
 * create one. The page-level lookups take the point's id from the POS session, ask CatalogSync and
 * turn an exception into an empty optional with a snack bar message. The caller's page watch is
 * tested after an await, because the page can close while the coroutine is suspended. Creating a
 * product chains the form and a sync, so the local database can catch up before the caller
 * searches again.
 */
#include "catalogue/local_catalogue.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/receiving_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_product_row.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/open_route.h"
#include "core/routes.h"
#include "core/settings.h"
#include "core/snackbar.h"

#include <QJSValue>
#include <algorithm>

namespace localcat {

QUrl scannerScreen()
{
    return Routes::url(Routes::Scanner);
}

QUrl productCardScreen()
{
    return Routes::url(Routes::ProductCard);
}

QUrl productPickerScreen()
{
    return Routes::url(Routes::ProductPicker);
}

QUrl stockScreen()
{
    return Routes::url(Routes::Stock);
}

QString posSessionPointId(AppContext &ctx)
{
    const PosSession session = ctx.get<PosSessionController>().session();
    return session.point ? session.point->id : QString();
}

QString pointWarehouse(AppContext &ctx)
{
    const PosSession session = ctx.get<PosSessionController>().session();
    return session.point ? session.point->warehouseId : QString();
}

QString startWarehouse(AppContext &ctx, const QList<WarehouseRef> &listed)
{
    const QString preferred = ctx.get<SettingsController>().value().defaultWarehouseId;
    // A default that the list lacks is passed over. With default "w9", the point's own "w2" and a
    // list of "w1" and "w3", the result is "w2"; without an own warehouse it is "w1".
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [&preferred](const WarehouseRef &w) { return w.id == preferred; });
    const QString own = pointWarehouse(ctx);
    if (!preferred.isEmpty() && known)
        return preferred;
    if (!own.isEmpty())
        return own;
    return listed.isEmpty() ? QString() : listed.first().id;
}

// The id is taken by value so the coroutine's frame holds its own copy across suspension; ctx is a
// reference and must outlive the task.
QCoro::Task<std::optional<QList<Product>>> load(AppContext &ctx, QString pointId)
{
    std::optional<QList<Product>> rows;
    try {
        rows = co_await CatalogSync::of(ctx).localProducts(pointId);
    } catch (const std::exception &) {
        // None stands for a failed read, which callers must keep apart from an empty list, a point
        // without products.
        rows.reset();
    }
    co_return rows;
}

QCoro::Task<std::optional<QList<Product>>> loadSelected(AppContext &ctx, AliveGuard::Watch page)
{
    const QString pointId = posSessionPointId(ctx);
    // No point is not a failure here: the page gets an empty list and no message.
    if (pointId.isEmpty())
        co_return QList<Product>();
    const std::optional<QList<Product>> rows = co_await load(ctx, pointId);
    // Only the message depends on the page. The rows are returned either way, so the caller has to
    // test its own watch before using them.
    if (!rows && page)
        ctx.get<Snackbar>().show(QString::fromUtf8(kReadFailed));
    co_return rows;
}

QCoro::Task<std::optional<QList<Product>>> searchSelected(AppContext &ctx, QString text, int max,
                                                          AliveGuard::Watch page)
{
    std::optional<QList<Product>> rows;
    const QString pointId = posSessionPointId(ctx);
    // Unlike loadSelected(), this gives none without a point, and no message, so the caller cannot
    // tell it from a failed read by the value alone.
    if (pointId.isEmpty())
        co_return rows;
    const QString trimmed = text.trimmed();
    try {
        rows = co_await CatalogSync::of(ctx).searchLocalProducts(pointId, trimmed);
    } catch (const std::exception &) {
        rows.reset();
    }
    if (!rows) {
        if (page)
            ctx.get<Snackbar>().show(QString::fromUtf8(kReadFailed));
        co_return rows;
    }
    // The cut comes after the search, so max limits what is returned and not what is read; 12 hits
    // with a max of 30 stay 12.
    rows = rows->mid(0, max);
    co_return rows;
}

QString createOffer(const QString &search)
{
    const QString text = search.trimmed();
    if (text.isEmpty())
        return {};
    return QStringLiteral("«") + text + QStringLiteral("» — yangi mahsulot yaratish");
}

QCoro::Task<std::optional<Product>> scanProduct(AppContext &ctx, AliveGuard::Watch page, QString notFound)
{
    std::optional<Product> found;
    const QString pointId = posSessionPointId(ctx);
    if (pointId.isEmpty())
        co_return found;
    const std::optional<QString> code = co_await scanCode(ctx);
    if (!page || !code)
        co_return found;
    // found is empty both after a failed read and for an unknown code; this flag keeps the two
    // messages apart.
    bool failed = false;
    try {
        found = co_await CatalogSync::of(ctx).findProductByBarcode(pointId, *code);
    } catch (const std::exception &) {
        failed = true;
    }
    // A product found after the page has gone is dropped, so the caller does not act on it.
    if (!page)
        co_return std::nullopt;
    if (failed)
        ctx.get<Snackbar>().show(QString::fromUtf8(kReadFailed));
    else if (!found)
        ctx.get<Snackbar>().show(notFound + *code);
    co_return found;
}

QCoro::Task<std::optional<QString>> scanCode(AppContext &ctx)
{
    std::optional<QString> code = co_await openRoute<QString>(ctx.get<Navigator>(), Routes::Scanner);
    // A blank code counts as no scan, which spares callers a lookup with an empty barcode.
    if (code && code->trimmed().isEmpty())
        code.reset();
    co_return code;
}

QCoro::Task<> openCard(AppContext &ctx, Product product)
{
    const QVariantMap properties{{QStringLiteral("card"), productcard::of(product)}};
    co_await ctx.get<Navigator>().push(productCardScreen(), properties);
}

QCoro::Task<QString> syncPoint(AppContext &ctx)
{
    const QString pointId = posSessionPointId(ctx);
    if (pointId.isEmpty())
        co_return pointId;
    CatalogSync &sync = CatalogSync::of(ctx);
    // The sync's outcome is not read, so the id returned says which point was tried, not that its
    // rows are fresh.
    co_await sync.syncCatalog(pointId);
    co_return pointId;
}

QCoro::Task<bool> createNamed(AppContext &ctx, QString name)
{
    ProductFormArgs args;
    args.initialName = name;
    const bool created = co_await ProductRoutes::openProductForm(ctx.get<Navigator>(), args);
    // Without a save there is nothing new to fetch, so the sync is skipped.
    if (!created)
        co_return false;
    co_await syncPoint(ctx);
    // True tells that the product was saved, not that the sync has brought it into the local
    // database.
    co_return true;
}

QCoro::Task<std::optional<Product>> pickProduct(AppContext &ctx, QString title)
{
    const QVariantMap properties{{QStringLiteral("title"), title}};
    std::optional<Product> picked =
        co_await openRoute<Product>(ctx.get<Navigator>(), Routes::ProductPicker, properties);
    co_return picked;
}

} // namespace localcat
