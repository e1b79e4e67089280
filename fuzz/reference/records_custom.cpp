// Records read by rules of their own: the indicators' series, a report's
// table laid out by its columns, and the draft of a photographed invoice.
#include "reference/records.h"

#include <QLocale>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ref {

namespace {
// A missing path or a value that is no list gives an empty list, so for the callers it means no
// elements and refuses nothing.
QJsonArray listAt(const QJsonObject &o, const char *path)
{
    return at(o, QString::fromLatin1(path)).toArray();
}

// A point of a series: a number by the records' rule, none counting as 0.
QList<double> series(const QJsonObject &o, const char *path, Reading &r)
{
    QList<double> out;
    for (const QJsonValue &v : listAt(o, path)) {
        // The list [1, null, "2.5"] gives 1, 0 and 2.5, since null reads as None; [1, "x"] refuses
        // the reading. A null keeps its place as a 0, so later points do not move up.
        const Number n = number(v);
        if (n.state == Number::Wrong)
            r.refuse();
        out << (n.state == Number::Read ? n.value : 0.0);
    }
    return out;
}

// A label or a point's name: a text, a flag or a number in words.
std::optional<QString> shownText(const QJsonValue &v)
{
    // Flags are spelled out here because written() gives none for them. Null, an object or a list
    // stays none.
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return written(v);
}

double totalOf(const QJsonObject &o, const char *key, Reading &r)
{
    // Without a totals object the lookup runs on an empty one, so the figure is None and counts as
    // 0. A text such as "12.50" is read as 12.5, while "12 %" is Wrong and refuses the reading.
    const Number n = number(objectAt(o, QStringLiteral("totals")).value(QLatin1String(key)));
    if (n.state == Number::Wrong)
        r.refuse();
    return n.state == Number::Read ? n.value : 0.0;
}
} // namespace

const Desc<Indicators> &indicators()
{
    // The description is put together in a lambda that runs once, because a loop adds part of it.
    // The d inside is a local of the lambda, not the static being initialised.
    static const Desc<Indicators> d = [] {
        Desc<Indicators> d("Indicators");
        d.custom("sales.current", &Indicators::salesCurrent,
                 [](const QJsonObject &o, Reading &r) { return series(o, "sales.current", r); })
            .custom("sales.compare", &Indicators::salesCompare,
                    [](const QJsonObject &o, Reading &r) { return series(o, "sales.compare", r); })
            .custom("money.net", &Indicators::moneyNet,
                    [](const QJsonObject &o, Reading &r) { return series(o, "money.net", r); })
            .custom("labels", &Indicators::labels, [](const QJsonObject &o, Reading &) {
                QStringList out;
                // A label that cannot be shown keeps its place as an empty text, so the later ones
                // keep their index: ["Mon", null, 3] gives "Mon", "" and "3".
                for (const QJsonValue &v : listAt(o, "labels"))
                    out << shownText(v).value_or(QString());
                return out;
            });
        // Ties each key inside "totals" to its member. A further figure needs only a line here, as
        // all of them share totalOf().
        static const std::pair<const char *, double Indicators::*> totals[] = {
            {"salesCount", &Indicators::salesCount},
            {"salesSum", &Indicators::salesSum},
            {"salesChangePct", &Indicators::salesChangePct},
            {"profit", &Indicators::profit},
            {"profitChangePct", &Indicators::profitChangePct},
            {"cashBalance", &Indicators::cashBalance},
            {"moneyIn", &Indicators::moneyIn},
            {"moneyOut", &Indicators::moneyOut},
            {"moneyDiff", &Indicators::moneyDiff},
            {"moneyChangePct", &Indicators::moneyChangePct}};
        // The lambda outlives this loop, so it copies the key pointer. That pointer stays valid
        // because it leads to a string literal, which lives as long as the program.
        for (const auto &[key, member] : totals)
            d.custom(key, member,
                     [key = key](const QJsonObject &o, Reading &r) { return totalOf(o, key, r); });
        // A point that is no object is one without figures.
        d.field([](const QJsonObject &o, const Indicators *app, Reading &r) {
            const QJsonArray points = listAt(o, "points");
            QList<IndicatorPoint> want;
            for (const QJsonValue &v : points) {
                // The points [5, {"name": "a", "revenue": "2.5"}] give two entries: no name with 0
                // and 0, then "a" with 0 and 2.5. Leaving out the first would shift every later
                // comparison by one.
                const QJsonObject p = v.toObject();
                IndicatorPoint point{shownText(p.value(QStringLiteral("name"))), 0, 0};
                // Both figures share one rule, and into leads straight into point, so point may be
                // appended only after this loop has filled it.
                for (auto [key, into] : {std::pair{"cashInRegister", &point.cashInRegister},
                                         std::pair{"revenue", &point.revenue}}) {
                    const Number n = number(p.value(QLatin1String(key)));
                    if (n.state == Number::Wrong)
                        r.refuse();
                    *into = n.state == Number::Read ? n.value : 0.0;
                }
                want << point;
            }
            // The return comes after the walk over the points, so a wrong figure refuses the
            // reading even when there is no app record to compare.
            if (!app)
                return;
            // The sizes go first: a difference aborts here, which keeps the index into app->points
            // in range below.
            r.check->same(r.where + ".points size", qint64(app->points.size()), qint64(want.size()));
            for (qsizetype i = 0; i < want.size(); ++i) {
                const std::string at = r.where + ".points[" + std::to_string(i) + ']';
                r.check->same(at + ".name", app->points[i].name, want[i].name);
                r.check->same(at + ".cashInRegister", app->points[i].cashInRegister, want[i].cashInRegister);
                r.check->same(at + ".revenue", app->points[i].revenue, want[i].revenue);
            }
        });
        return d;
    }();
    return d;
}

namespace {
// One value of a report: a number (with its plain digits), a text, a flag
// as a text; null, an object or a list is missing.
void sameValue(const ReportValue &app, const QJsonValue &v, Check &c, const std::string &where)
{
    // want starts from the defaults of ReportValue, and null, an object or a list leaves them
    // untouched.
    ReportValue want;
    if (v.isDouble()) {
        want.kind = ReportValue::Number;
        want.number = v.toDouble();
        // The 'f' form writes no exponent, and the shortest precision adds no trailing zeros:
        // 12.50 becomes "12.5".
        want.text = QString::number(want.number, 'f', QLocale::FloatingPointShortest);
    } else if (v.isString() || v.isBool()) {
        // A text that looks like a number stays a text: "12" has the kind Text and leaves number
        // at its default.
        want.kind = ReportValue::Text;
        want.text = v.isString() ? v.toString() : shownText(v).value_or(QString());
    }
    // The kinds are compared as integers because shown() has no overload for the enum.
    c.same(where + ".kind", qint64(app.kind), qint64(want.kind));
    c.same(where + ".number", app.number, want.number);
    c.same(where + ".text", app.text, want.text);
}

// Lays one row out by the columns: one value for each key, in column order. With keys "name" and
// "sum", the row {"sum": 5, "extra": 1} must give a missing value and then 5; "extra" is not
// looked at.
void sameLine(const QList<ReportValue> &app, const QJsonObject &fields, const QStringList &keys, Check &c,
              const std::string &where)
{
    // Must come before the loop, which indexes app by the number of keys.
    c.same(where + " size", qint64(app.size()), qint64(keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i)
        sameValue(app.at(i), fields.value(keys.at(i)), c, where + '[' + std::to_string(i) + ']');
}
} // namespace

void sameReport(const QJsonObject &body, const std::optional<ReportTable> &app, Check &c)
{
    const QJsonValue columns = body.value(QStringLiteral("columns"));
    const QJsonValue rows = body.value(QStringLiteral("rows"));
    const QJsonValue totals = body.value(QStringLiteral("totals"));
    // Each of another kind than its own refuses the report, as does a column
    // or a row that is no object.
    bool refused = (!absent(columns) && !columns.isArray()) || (!absent(rows) && !rows.isArray()) ||
                   (!absent(totals) && !totals.isObject());
    // An absent list is replaced by an empty one, because objectsOf() gives none for null and a
    // report without columns would then count as refused. A value of the wrong kind is replaced
    // too, but refused already covers it.
    const std::optional<QList<QJsonObject>> columnObjects =
        objectsOf(columns.isArray() ? columns : QJsonArray());
    const std::optional<QList<QJsonObject>> rowObjects = objectsOf(rows.isArray() ? rows : QJsonArray());
    refused = refused || !columnObjects || !rowObjects;
    // Once this agrees, a present app means that nothing was refused, so columnObjects and
    // rowObjects both hold lists.
    c.same("report refused", !app.has_value(), refused);
    if (!app)
        return;
    // A column's texts: a text, else empty; right and centre line up at the right.
    QStringList keys;
    c.same("report columns size", qint64(app->columns.size()), qint64(columnObjects->size()));
    for (qsizetype i = 0; i < columnObjects->size(); ++i) {
        const QJsonObject col = columnObjects->at(i);
        const ReportColumn &got = app->columns.at(i);
        const std::string where = "report column[" + std::to_string(i) + ']';
        const QString key = text(col.value(QStringLiteral("key"))).value_or(QString());
        const QString align = text(col.value(QStringLiteral("align"))).value_or(QString());
        c.same(where + ".key", got.key, key);
        c.same(where + ".label", got.label, text(col.value(QStringLiteral("label"))).value_or(QString()));
        c.same(where + ".format", got.format, text(col.value(QStringLiteral("format"))).value_or(QString()));
        // Only the alignment decides this; the column's format has no say.
        c.same(where + ".numeric", got.numeric, align == u"right" || align == u"center");
        // The reference's own key is kept, also when it is empty, so that keys has one entry for
        // each column and the positions in a row match.
        keys << key;
    }
    // Rows wait until the columns are done, since sameLine() needs the complete keys.
    c.same("report rows size", qint64(app->rows.size()), qint64(rowObjects->size()));
    for (qsizetype i = 0; i < rowObjects->size(); ++i)
        sameLine(app->rows.at(i), rowObjects->at(i), keys, c, "report row[" + std::to_string(i) + ']');
    // An empty totals object still counts as totals and must give a line of missing values; null
    // or no totals must give none.
    c.same("report totals", app->totals.has_value(), totals.isObject());
    if (app->totals)
        sameLine(*app->totals, totals.toObject(), keys, c, "report totals");
}

namespace {
// The draft's own reading: a value of another form counts as absent.
std::optional<double> finite(const QJsonObject &o, const char *key)
{
    // Stricter than number() about texts: "12.5" gives none here, where the records' rule would
    // read it.
    return looseNumber(o.value(QLatin1String(key)));
}

std::optional<QString> filled(const QJsonObject &o, const char *key)
{
    const std::optional<QString> t = text(o.value(QLatin1String(key)));
    // An empty text is dropped here, while fields read with text() alone keep it.
    return t && !t->isEmpty() ? t : std::nullopt;
}

// A printed invoice number: a number cut to a whole one, or a text of
// decimal digits (a sign allowed, blanks around it ignored).
std::optional<qint64> invoiceNumber(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double n = std::trunc(v.toDouble());
        // 1024.9 gives 1024. The bound keeps the cast in range, and NaN fails the comparison, so
        // it gives none as well.
        return std::abs(n) < 9e15 ? std::optional<qint64>(qint64(n)) : std::nullopt;
    }
    if (!v.isString())
        return std::nullopt;
    const std::string t = v.toString().trimmed().toStdString();
    size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // Covers a blank text, where i and the size are both 0, and a sign alone, where both are 1.
    if (i == t.size())
        return std::nullopt;
    // strtoll would stop at the first character it cannot use and give 12 for "12-7", so every
    // character after the sign is tested first. " +0042 " passes and gives 42.
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9')
            return std::nullopt;
    // strtoll reports an overflow through errno but does not clear it on success, so an old ERANGE
    // would spoil a good number. Twenty nines overflow and give none.
    errno = 0;
    const long long n = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return qint64(n);
}
} // namespace

// There is always a draft to compare, so each field is judged on its own: a value of the wrong
// form empties that field and leaves the rest as they are.
void sameDraft(const QJsonObject &o, const ReceivingDraft &app, Check &c)
{
    const QJsonValue supplier = o.value(QStringLiteral("supplier"));
    // An empty supplier object still counts as a supplier, one whose four fields are all none.
    c.same("draft.supplier", app.supplier.has_value(), supplier.isObject());
    if (app.supplier) {
        const QJsonObject s = supplier.toObject();
        c.same("draft.supplier.id", app.supplier->id, id(s.value(QStringLiteral("id"))));
        c.same("draft.supplier.name", app.supplier->name, text(s.value(QStringLiteral("name"))));
        c.same("draft.supplier.balance", app.supplier->balance, finite(s, "balance"));
        c.same("draft.supplier.rawName", app.supplier->rawName, text(s.value(QStringLiteral("rawName"))));
    }
    const QJsonValue warehouse = o.value(QStringLiteral("warehouse"));
    // Only the id is taken from the warehouse, and a number is turned into its digits: 7 gives
    // "7".
    c.same("draft.warehouseId", app.warehouseId,
           warehouse.isObject() ? id(warehouse.toObject().value(QStringLiteral("id"))) : std::nullopt);
    // A currency that is no object becomes an empty one, so code and label are both expected to be
    // none.
    const QJsonObject currency = o.value(QStringLiteral("currency")).toObject();
    c.same("draft.currencyCode", app.currencyCode, filled(currency, "code"));
    c.same("draft.currencyLabel", app.currencyLabel, filled(currency, "label"));
    c.same("draft.date", app.date, text(o.value(QStringLiteral("date"))));
    c.same("draft.invoiceNumber", app.invoiceNumber, invoiceNumber(o.value(QStringLiteral("invoiceNumber"))));
    QList<QJsonObject> lines;
    // Elements that are no objects are left out before counting: [{}, 5, {}] expects two lines.
    // The index in a message therefore counts the lines kept, not the positions in the reply.
    for (const QJsonValue &v : o.value(QStringLiteral("items")).toArray())
        if (v.isObject())
            lines << v.toObject();
    c.same("draft.items size", qint64(app.items.size()), qint64(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject &l = lines.at(i);
        const ReceivingDraftLine &got = app.items.at(i);
        const std::string where = "draft.items[" + std::to_string(i) + ']';
        // The one field of a line whose key differs from the member's name.
        c.same(where + ".productId", got.productId, id(l.value(QStringLiteral("matchedProductId"))));
        c.same(where + ".rawName", got.rawName, text(l.value(QStringLiteral("rawName"))));
        c.same(where + ".matchedName", got.matchedName, text(l.value(QStringLiteral("matchedName"))));
        c.same(where + ".unit", got.unit, text(l.value(QStringLiteral("unit"))));
        c.same(where + ".quantity", got.quantity, finite(l, "quantity"));
        c.same(where + ".price", got.price, finite(l, "price"));
    }
    // Taken as the reply gives it; it is not checked against quantities and prices.
    c.same("draft.grandTotal", app.grandTotal, finite(o, "grandTotal"));
    c.same("draft.notes", app.notes, text(o.value(QStringLiteral("notes"))));
}

} // namespace ref
