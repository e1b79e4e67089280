/*
 * Turns row and insert records into text, JSON and hashes by walking the column lists of
 * row_fields.h. Each public method hands its record and a visitor to a shared form function, which
 * lets the member's type pick the text(), json() or hashOf() overload. A column added to a list is
 * thus covered here, provided its type has an overload.
 */
#include "data/db/rows.h"

#include "data/db/row_fields.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QLocale>

namespace {

QString text(const QString &v)
{
    return v;
}
QString text(qint64 v)
{
    return QString::number(v);
}
QString text(double v)
{
    // The fewest digits that read back as the same double: 0.1 gives "0.1".
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
QString text(const QDateTime &v)
{
    return v.toString(Qt::ISODateWithMs);
}
// The plain overloads must stand above the templates, which find them by ordinary lookup where
// they are defined.
template<typename T>
QString text(const std::optional<T> &v)
{
    return v ? text(*v) : QStringLiteral("null");
}
// Tells a column left out ("absent") from one set to NULL ("null", through the optional overload).
template<typename T>
QString text(const Value<T> &v)
{
    return v.present() ? text(v.value()) : QStringLiteral("absent");
}

QJsonValue json(const QString &v)
{
    return v;
}
QJsonValue json(qint64 v)
{
    return v;
}
QJsonValue json(double v)
{
    return v;
}
QJsonValue json(const QDateTime &v)
{
    return v.toMSecsSinceEpoch();
}
template<typename T>
QJsonValue json(const std::optional<T> &v)
{
    return v ? json(*v) : QJsonValue(QJsonValue::Null);
}

template<typename T>
size_t hashOf(const T &v, size_t seed)
{
    return qHash(v, seed);
}
template<typename T>
size_t hashOf(const std::optional<T> &v, size_t seed)
{
    // None may hash like some real value; operator== still tells them apart.
    return v ? qHash(*v, seed) : qHash(-1, seed);
}

template<typename R, typename Visit>
QString textForm(const char *className, const R &r, Visit visit)
{
    QStringList parts;
    visit(r, [&](const char *field, const char *, const auto &v) {
        parts << QLatin1String(field) + QStringLiteral(": ") + text(v);
    });
    return QLatin1String(className) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

template<typename R, typename Visit>
QJsonObject jsonForm(const R &r, Visit visit)
{
    QJsonObject o;
    visit(r,
          [&](const char *field, const char *, const auto &v) { o.insert(QLatin1String(field), json(v)); });
    return o;
}

template<typename R, typename Visit>
size_t hashForm(const R &r, size_t seed, Visit visit)
{
    QtPrivate::QHashCombine combine;
    // Each field is hashed from seed 0 and folded into the running seed, so the order of the
    // columns counts. Equal rows hash alike, as operator== compares the same members.
    visit(r, [&](const char *, const char *, const auto &v) { seed = combine(seed, hashOf(v, 0)); });
    return seed;
}

// A function template can't be passed as an argument; these generic lambdas can.
const auto products = [](const auto &r, auto &&v) { visitProductColumns(r, v); };
const auto points = [](const auto &r, auto &&v) { visitRetailPointColumns(r, v); };
const auto sales = [](const auto &r, auto &&v) { visitPendingSaleColumns(r, v); };

const auto productsWithRowid = [](const auto &r, auto &&v) { visitProductsCompanion(r, v); };
const auto pointsWithRowid = [](const auto &r, auto &&v) { visitRetailPointsCompanion(r, v); };

} // namespace

QString Product::toString() const
{
    return textForm("Product", *this, products);
}
QJsonObject Product::toJson() const
{
    return jsonForm(*this, products);
}
QString RetailPoint::toString() const
{
    return textForm("RetailPoint", *this, points);
}
QJsonObject RetailPoint::toJson() const
{
    return jsonForm(*this, points);
}
QString PendingSale::toString() const
{
    return textForm("PendingSale", *this, sales);
}
QJsonObject PendingSale::toJson() const
{
    return jsonForm(*this, sales);
}

size_t qHash(const Product &row, size_t seed)
{
    return hashForm(row, seed, products);
}
size_t qHash(const RetailPoint &row, size_t seed)
{
    return hashForm(row, seed, points);
}
size_t qHash(const PendingSale &row, size_t seed)
{
    return hashForm(row, seed, sales);
}

ProductsCompanion ProductsCompanion::insert(QString id, QString pointId, QString name)
{
    // Sets just the columns that are NOT NULL and have no default in the table.
    ProductsCompanion c;
    c.id = std::move(id);
    c.pointId = std::move(pointId);
    c.name = std::move(name);
    return c;
}

QString ProductsCompanion::toString() const
{
    return textForm("ProductsCompanion", *this, productsWithRowid);
}

RetailPointsCompanion RetailPointsCompanion::insert(QString id, QString name, QString warehouseId)
{
    RetailPointsCompanion c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.warehouseId = std::move(warehouseId);
    return c;
}

QString RetailPointsCompanion::toString() const
{
    return textForm("RetailPointsCompanion", *this, pointsWithRowid);
}
