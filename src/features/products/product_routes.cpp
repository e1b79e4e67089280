/*
 * Gives the QML addresses of the product form and its sheets, opens the form and waits for its
 * result. properties() turns the arguments into the map the form is pushed with, and
 * customerFrom() reads the supplier out of a closed sheet's answer.
 */
#include "features/products/product_routes.h"

#include "core/navigator.h"

#include <QJSValue>
#include <QVariantMap>

namespace {
QUrl moduleFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Products/") + QLatin1String(name));
}
} // namespace

QUrl ProductRoutes::productCreateScreen()
{
    return moduleFile("ProductCreateScreen.qml");
}

QUrl ProductRoutes::countrySheet()
{
    return moduleFile("CountrySheet.qml");
}

QUrl ProductRoutes::supplierSheet()
{
    return moduleFile("SupplierSheet.qml");
}

QUrl ProductRoutes::newSupplierDialog()
{
    return moduleFile("NewSupplierDialog.qml");
}

QVariantMap ProductRoutes::properties(const ProductFormArgs &args)
{
    QVariantMap p;
    // An empty text leaves its key out of the map, so the form gets no value instead of an empty
    // one.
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

// The arguments are taken by value because the coroutine outlives the call; the navigator is only
// referenced and must last until the form closes.
QCoro::Task<bool> ProductRoutes::openProductForm(Navigator &navigator, ProductFormArgs args)
{
    const QVariantMap props = properties(args);
    const QVariant result = Navigator::plain(co_await navigator.push(productCreateScreen(), props));
    // The type is checked first because toBool() alone would also accept a number or a non-empty
    // string.
    co_return result.typeId() == QMetaType::Bool &&result.toBool();
}

namespace productform {

std::optional<Customer> customerFrom(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Customer>())
        return v.value<Customer>();
    if (v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap m = v.toMap();
    // The id is the one required entry; a map without a name still gives a customer.
    if (m.value(QStringLiteral("id")).toString().isEmpty())
        return std::nullopt;
    Customer c;
    c.id = m.value(QStringLiteral("id")).toString();
    c.name = m.value(QStringLiteral("name")).toString();
    const QString phone = m.value(QStringLiteral("phone")).toString();
    if (!phone.isEmpty())
        c.phone = phone;
    return c;
}

} // namespace productform
