#include "features/labels/label_rows.h"

#include "core/format.h"

#include <algorithm>

LabelSourceItem LabelSourceItem::fromVariant(const QVariant &value)
{
    if (value.canConvert<LabelSourceItem>() && value.metaType() == QMetaType::fromType<LabelSourceItem>())
        return value.value<LabelSourceItem>();
    const QVariantMap map = value.toMap();
    LabelSourceItem item;
    item.name = map.value(QStringLiteral("name")).toString();
    item.productId = map.value(QStringLiteral("productId")).toString();
    bool ok = false;
    const double quantity = map.value(QStringLiteral("quantity")).toDouble(&ok);
    item.quantity = ok && quantity > 0 ? int(std::min(quantity, 1e9)) : 0;
    return item;
}

QVariantMap LabelSourceItem::toMap() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("productId"), productId},
            {QStringLiteral("quantity"), quantity}};
}

int LabelRow::count() const
{
    bool ok = false;
    const int n = countText.trimmed().toInt(&ok);
    return ok && n > 0 ? std::min(n, kMaxCount) : 0;
}

QString LabelRow::subtitle() const
{
    QStringList parts;
    if (barcode && !barcode->isEmpty())
        parts << *barcode;
    parts << fmt::moneySpaced(price) + QStringLiteral(" so'm");
    return parts.join(QStringLiteral(" · "));
}

QString LabelRow::countDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128 && digits.size() < 3)
            digits += c;
    return digits;
}
