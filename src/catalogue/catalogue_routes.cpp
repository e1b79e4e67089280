/*
 * Opens the product form, the product detail sheet and the label page through the Navigator.
 * Arguments travel as a QVariantMap of page properties, and what the form answers is turned into a
 * ProductFormResult. openProductForm is openProductFormFor reduced to its saved flag, so both
 * share one path. The label page gets its rows as plain maps and its answer is dropped.
 */
#include "catalogue/catalogue_routes.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "core/open_route.h"
#include "core/routes.h"

#include <algorithm>

QUrl ProductRoutes::productCreateScreen()
{
    return Routes::url(Routes::ProductForm);
}

QVariantMap ProductRoutes::properties(const ProductFormArgs &args)
{
    QVariantMap p;
    // An empty text is left out, so the page keeps its own default for that property; a form
    // opened with just a barcode gets a map of one key.
    const auto put = [&p](const char *key, const QString &value) {
        if (!value.isEmpty())
            p.insert(QLatin1String(key), value);
    };
    put("initialName", args.initialName);
    put("initialBarcode", args.initialBarcode);
    put("initialImagePath", args.initialImagePath);
    put("productId", args.productId);
    return p;
}

ProductFormResult ProductFormResult::fromResult(const QVariant &plain)
{
    ProductFormResult r;
    // The form may answer with a bare bool or with a map. The exact type is tested because
    // toBool() would also accept numbers and texts; an answer of another type leaves the result as
    // constructed.
    if (plain.metaType().id() == QMetaType::Bool) {
        r.saved = plain.toBool();
    } else if (plain.canConvert<QVariantMap>() && plain.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = plain.toMap();
        const QVariant saved = map.value(QStringLiteral("saved"));
        // A text "true" does not count as saved, though toBool() alone would take it.
        r.saved = saved.metaType().id() == QMetaType::Bool && saved.toBool();
        if (r.saved)
            r.productId = map.value(QStringLiteral("productId")).toString();
    }
    return r;
}

QCoro::Task<bool> ProductRoutes::openProductForm(Navigator &navigator, ProductFormArgs args)
{
    const ProductFormResult result = co_await openProductFormFor(navigator, std::move(args));
    co_return result.saved;
}

QCoro::Task<ProductFormResult> ProductRoutes::openProductFormFor(Navigator &navigator, ProductFormArgs args)
{
    const QVariantMap props = properties(args);
    const QUrl page = Routes::url(Routes::ProductForm);
    // Not const, so that the next line can move it.
    QVariant shown = co_await navigator.push(page, props);
    co_return ProductFormResult::fromResult(Navigator::plain(std::move(shown)));
}

QUrl productdetail::sheet()
{
    return Routes::url(Routes::ProductDetail);
}

QCoro::Task<bool> showProductDetail(AppContext &ctx, Product product)
{
    const QVariantMap properties{{QStringLiteral("product"), QVariant::fromValue(product)}};
    Navigator &navigator = ctx.get<Navigator>();
    const bool changed =
        co_await openRoute<bool>(navigator, Routes::ProductDetail, properties, Navigator::Sheet);
    co_return changed;
}

LabelSourceItem LabelSourceItem::fromVariant(const QVariant &value)
{
    // A typed item is returned as it is. Other values are read as a map, where a missing key gives
    // an empty text or a quantity of 0.
    if (value.metaType() == QMetaType::fromType<LabelSourceItem>())
        return value.value<LabelSourceItem>();
    const QVariantMap map = value.toMap();
    LabelSourceItem item;
    item.name = map.value(QStringLiteral("name")).toString();
    item.productId = map.value(QStringLiteral("productId")).toString();
    bool ok = false;
    const double quantity = map.value(QStringLiteral("quantity")).toDouble(&ok);
    // Limited before the cast, since a double beyond the int range, such as 1e12, has no defined
    // conversion. The fraction is cut: 2.9 gives 2 and 0.5 gives 0, as do negative or unreadable
    // quantities.
    item.quantity = ok && quantity > 0 ? int(std::min(quantity, 1e9)) : 0;
    return item;
}

QVariantMap LabelSourceItem::toMap() const
{
    // The keys must match those fromVariant reads, or a row would lose its values on the way back.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("productId"), productId},
            {QStringLiteral("quantity"), quantity}};
}

QCoro::Task<> openLabelPrinting(AppContext &ctx, QList<LabelSourceItem> rows)
{
    QVariantList source;
    for (const auto &row : rows)
        source << row.toMap();
    auto &navigator = ctx.get<Navigator>();
    const QVariantMap properties{{QStringLiteral("rows"), source}};
    const QUrl page = Routes::url(Routes::LabelPrint);
    co_await navigator.push(page, properties);
}

QVariantMap supplierSheetArgs(bool creatable)
{
    QVariantMap args{{QStringLiteral("suppliersOnly"), true},
                     {QStringLiteral("placeholderText"), QStringLiteral("Yetkazib beruvchi — qidirish...")},
                     {QStringLiteral("snapFractions"), QVariantList{0.75}}};
    // Written only to switch creation off; otherwise the key is absent and the sheet's own default
    // holds.
    if (!creatable)
        args.insert(QStringLiteral("creatable"), false);
    return args;
}
