#pragma once

#include "organisation.h"
#include "router.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>

// Shapes shared by several families, and the checks of document lines.
namespace views {

inline QString str(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// The warehouse that new stock goes to unless a document names another.
QString mainWarehouse(const Organisation &org);
// {"items": number of lines} of a document.
QJsonObject countOf(const QJsonObject &doc);
// A receiving adds its lines to the warehouse and its value (in so'm) to what
// the organisation owes the supplier; sign -1 takes it back.
void bookReceiving(Organisation &org, const QJsonObject &rec, double sign);

// {"id", "name"} of a row, or null when the id is empty or unknown.
QJsonValue ref(const Table &table, const QString &id);
QJsonObject user(const QJsonObject &u);
QJsonObject counterparty(const QJsonObject &c);
// A product as the products list shows it (stock over every warehouse).
QJsonObject product(const Organisation &org, const QJsonObject &p);
// A product as a retail point's catalogue carries it (stock of its warehouse).
QJsonObject posProduct(const Organisation &org, const QJsonObject &p, const QString &warehouseId);
QJsonObject retailPoint(const Organisation &org, const QJsonObject &rp);
std::optional<QJsonObject> openShift(const Organisation &org, const QString &pointId);

// Document lines {"productId", "quantity", "price"}: every product must exist
// and every quantity be above 0. Returns the lines with names and totals.
QJsonArray docLines(const Organisation &org, const Fields &body,
                    const QString &key = QStringLiteral("items"));
double linesTotal(const QJsonArray &lines);
// A document's stored lines, each with its product {"id", "name", "unit", "imageUrl"}.
QJsonArray linesWithProducts(const Organisation &org, const QJsonObject &doc);

// So'm per unit of a currency code; an unknown code is refused.
double rateOf(const Organisation &org, const QString &code);

// Row filters and order.
bool matches(const QString &haystack, const QString &needle);
QDateTime time(const QJsonValue &v);
QList<QJsonObject> newestFirst(QList<QJsonObject> rows, const QString &key = QStringLiteral("date"));
QJsonArray array(const QList<QJsonObject> &rows,
                 const std::function<QJsonObject(const QJsonObject &)> &view = {});

// A time from the query: absent gives an invalid time, a malformed one is refused.
QDateTime queryTime(const DemoRequest &r, const QString &key);
// A whole number from the query within [min, max], `def` when absent.
int queryInt(const DemoRequest &r, const QString &key, int def, int min, int max);

} // namespace views
