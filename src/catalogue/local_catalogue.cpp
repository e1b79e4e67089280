#include "catalogue/local_catalogue.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "catalogue/local_product_row.h"

#include <QJSValue>

namespace localcat {
namespace {
QUrl moduleFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Stock/") + QLatin1String(name));
}

} // namespace

QUrl scannerScreen()
{
    return moduleFile("ScannerScreen.qml");
}

QUrl productCardScreen()
{
    return moduleFile("ProductCardScreen.qml");
}

QUrl productPickerScreen()
{
    return moduleFile("ProductPickerScreen.qml");
}

QUrl stockScreen()
{
    return moduleFile("StockScreen.qml");
}

QString posSessionPointId(AppContext &ctx)
{
    const PosSession session = ctx.get<PosSessionController>().session();
    return session.point ? session.point->id : QString();
}

QCoro::Task<std::optional<QList<Product>>> load(AppContext &ctx, QString pointId)
{
    std::optional<QList<Product>> rows;
    try {
        rows = co_await CatalogSync::of(ctx).localProducts(pointId);
    } catch (const std::exception &) {
        rows.reset();
    }
    co_return rows;
}

QCoro::Task<std::optional<QList<Product>>> loadSelected(AppContext &ctx, AliveGuard::Watch page)
{
    const QString pointId = posSessionPointId(ctx);
    if (pointId.isEmpty())
        co_return QList<Product>();
    const std::optional<QList<Product>> rows = co_await load(ctx, pointId);
    if (!rows && page)
        ctx.get<Snackbar>().show(QString::fromUtf8(kReadFailed));
    co_return rows;
}

QCoro::Task<std::optional<Product>> scanProduct(AppContext &ctx, AliveGuard::Watch page)
{
    std::optional<Product> found;
    const QString pointId = posSessionPointId(ctx);
    if (pointId.isEmpty())
        co_return found;
    const std::optional<QString> code = co_await scanCode(ctx);
    if (!page || !code)
        co_return found;
    bool failed = false;
    try {
        found = co_await CatalogSync::of(ctx).findProductByBarcode(pointId, *code);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!page)
        co_return std::nullopt;
    if (failed)
        ctx.get<Snackbar>().show(QString::fromUtf8(kReadFailed));
    else if (!found)
        ctx.get<Snackbar>().show(QStringLiteral("Topilmadi: ") + *code);
    co_return found;
}

QCoro::Task<std::optional<QString>> scanCode(AppContext &ctx)
{
    const QVariant answer = Navigator::plain(co_await ctx.get<Navigator>().push(scannerScreen()));
    std::optional<QString> code;
    if (answer.typeId() == QMetaType::QString && !answer.toString().trimmed().isEmpty())
        code = answer.toString();
    co_return code;
}

QCoro::Task<> openCard(AppContext &ctx, Product product)
{
    const QVariantMap properties{{QStringLiteral("card"), productcard::of(product)}};
    co_await ctx.get<Navigator>().push(productCardScreen(), properties);
}

QCoro::Task<std::optional<Product>> pickProduct(AppContext &ctx, QString title)
{
    const QVariantMap properties{{QStringLiteral("title"), title}};
    const QVariant answer = co_await ctx.get<Navigator>().push(productPickerScreen(), properties);
    std::optional<Product> picked;
    if (answer.metaType() == QMetaType::fromType<Product>())
        picked = answer.value<Product>();
    co_return picked;
}

} // namespace localcat
