/*
 * Turns stored numbers into form texts and makes barcodes, with ean13Check supplying the last
 * digit.
 */
#include "features/products/product_form_values.h"

#include <QLocale>
#include <QRandomGenerator>
#include <cmath>

namespace productform {

int ean13Check(const QString &twelve)
{
    int sum = 0;
    // Weights alternate 1 and 3 from the left: "200000000001" gives 2 + 3 = 5, so the check digit
    // is 5.
    for (int i = 0; i < 12 && i < twelve.size(); ++i)
        sum += twelve.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer remainder turns 10 into 0.
    return (10 - sum % 10) % 10;
}

QString generateBarcode()
{
    // A fresh generator per code, seeded by the runtime.
    QRandomGenerator random(QRandomGenerator::system()->generate());
    QString code = QStringLiteral("2");
    for (int i = 0; i < 11; ++i)
        code.append(QChar(u'0' + char16_t(random.bounded(10))));
    return code + QString::number(ean13Check(code));
}

QString formatNumber(std::optional<double> value)
{
    if (!value || *value == 0 || !std::isfinite(*value))
        return {};
    // The bound keeps the cast within qint64.
    if (std::trunc(*value) == *value && std::abs(*value) < 1e15)
        return QString::number(qint64(*value));
    return QString::number(*value, 'g', QLocale::FloatingPointShortest);
}

} // namespace productform
