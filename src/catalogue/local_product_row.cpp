/*
 * Formats a product's figures for display and builds the map its card binds. of() uses the
 * stockfmt helpers for prices and stock, so the page gets finished texts, and its label and value
 * pairs keep the order in which they are appended.
 */
#include "catalogue/local_product_row.h"

#include "core/app_config.h"
#include "core/format.h"

#include <QVariantList>
#include <cmath>

namespace stockfmt {

QString quantity(double value)
{
    // Tested first because infinity equals its own truncation and would pass as a whole number.
    if (!std::isfinite(value))
        return QStringLiteral("—");
    // Negative zero compares equal to 0 and is replaced by 0.0, so the text never reads "-0".
    if (value == std::trunc(value))
        return QString::number(value == 0 ? 0.0 : value, 'f', 0);
    // The whole-number test sees the unrounded value, so 2.999 reads "3.00" and not "3".
    return QString::number(value, 'f', 2);
}

QString cardMoney(double amount)
{
    return fmt::money(amount).replace(QLatin1Char(','), QLatin1Char(' '));
}

} // namespace stockfmt

namespace productcard {

QVariantMap of(const Product &product)
{
    QVariantList lines;
    const auto line = [&lines](const char *label, const QString &value) {
        lines.append(QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)},
                                 {QStringLiteral("value"), value}});
    };
    const QString som = QStringLiteral(" so'm");
    line("Sotish narxi", stockfmt::cardMoney(product.salePrice) + som);
    // A retail price of 0 or less drops its line, while the sale price is shown even at 0.
    if (product.retailPrice > 0)
        line("Chakana narx", stockfmt::cardMoney(product.retailPrice) + som);
    line("O'lchov birligi", product.unit);
    const auto optional = [&line](const char *label, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            line(label, *value);
    };
    optional("Shtrix-kod", product.barcode);
    optional("Artikul", product.article);
    optional("Guruh", product.groupName);

    // A missing and an empty path both end as an empty imageUrl, without going through
    // AppConfig::imageUrl().
    const QString image = product.imageUrl ? *product.imageUrl : QString();
    return {{QStringLiteral("name"), product.name},
            {QStringLiteral("imageUrl"), image.isEmpty() ? QString() : AppConfig::imageUrl(image)},
            {QStringLiteral("stockText"), stockfmt::quantity(product.available) + u' ' + product.unit},
            {QStringLiteral("inStock"), product.available > 0},
            {QStringLiteral("lines"), lines}};
}

} // namespace productcard
