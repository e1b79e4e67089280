/*
 * Turns a laid-out document into JSON and back, and lists the differences between two documents.
 * Writing goes from document to page to item, and reading takes the same path; both use the name
 * tables, whose order is tied to the enums. Copies are expanded on writing and in the comparison,
 * so a page with three copies counts as three pages there. Reading is lenient: an absent key
 * becomes a zero, an empty string or the first enum value, not an error.
 */
#include "print/draw_list.h"

#include <QJsonArray>
#include <cmath>

namespace print {
namespace {

// Indexed by DrawItem::Kind, so the order must follow the enum. A new kind needs its name at the
// same position, or toJson and describe pick a wrong entry.
const char *const kKinds[] = {"text", "rule", "box", "code128", "qr"};
const char *const kAligns[] = {"left", "center", "right"};

// Finds the index of the name and casts it to the enum, the inverse of indexing the table: "qr" is
// found at 4 and gives Qr. An unknown or empty name gives the first value, Text or Left.
template <typename E, size_t N> E byName(const char *const (&names)[N], const QString &name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return E(i);
    return E(0);
}

QJsonArray rectJson(const QRectF &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRectF rectFrom(const QJsonArray &a)
{
    // Positions past the end of a short or absent array read as 0.
    return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()};
}

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// Compares origin and size, not the far edges: with a tolerance of 0.01, x and width may both be
// off by 0.01 and the right edge by 0.02.
bool nearRect(const QRectF &a, const QRectF &b, double t)
{
    return near(a.x(), b.x(), t) && near(a.y(), b.y(), t) && near(a.width(), b.width(), t) &&
           near(a.height(), b.height(), t);
}

QString describe(const DrawItem &item)
{
    const QRectF r = item.rect;
    return QStringLiteral("%1 \"%2\" %3pt%4 [%5, %6, %7 x %8]")
        .arg(QLatin1String(kKinds[item.kind]), item.text)
        .arg(item.style.size)
        .arg(item.style.bold ? QStringLiteral(" bold") : QString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

QJsonObject DrawItem::toJson() const
{
    QJsonObject o{{"kind", kKinds[kind]}, {"rect", rectJson(rect)}};
    if (kind == Text) {
        o.insert("text", text);
        o.insert("size", style.size);
        o.insert("bold", style.bold);
        // Written only when they differ from the default, like clip below; fromJson reads the
        // absent keys back as false or 0.
        if (style.mono)
            o.insert("mono", true);
        if (style.letterSpacing != 0)
            o.insert("letterSpacing", style.letterSpacing);
        o.insert("align", kAligns[int(align)]);
        if (clip)
            o.insert("clip", true);
    } else if (kind == Code128 || kind == Qr) {
        o.insert("text", text);
    } else if (kind == Box) {
        o.insert("lineWidth", lineWidth);
        o.insert("radius", radius);
    }
    return o;
}

DrawItem DrawItem::fromJson(const QJsonObject &o)
{
    DrawItem item;
    item.kind = byName<Kind>(kKinds, o.value("kind").toString());
    item.rect = rectFrom(o.value("rect").toArray());
    item.text = o.value("text").toString();
    // An absent size gives 0, not the default 9 of TextStyle, so boxes, rules and barcodes come
    // back with size 0. compareDocuments looks at the style of text only.
    item.style.size = o.value("size").toDouble();
    item.style.bold = o.value("bold").toBool();
    item.style.mono = o.value("mono").toBool();
    item.style.letterSpacing = o.value("letterSpacing").toDouble();
    item.align = byName<Align>(kAligns, o.value("align").toString());
    item.clip = o.value("clip").toBool();
    item.lineWidth = o.value("lineWidth").toDouble();
    item.radius = o.value("radius").toDouble();
    return item;
}

int DrawDocument::pageCount() const
{
    int n = 0;
    // Pages with 3 and 2 copies give 5, the number of entries toJson writes for them.
    for (const auto &page : pages)
        n += page.copies;
    return n;
}

QJsonObject DrawDocument::toJson() const
{
    QJsonArray out;
    for (const auto &page : pages) {
        QJsonArray items;
        for (const auto &item : page.items)
            items.append(item.toJson());
        const QJsonObject p{{"width", page.size.width()}, {"height", page.size.height()}, {"items", items}};
        // The same object goes in once per copy; a page with copies below 1 is left out.
        for (int i = 0; i < page.copies; ++i)
            out.append(p);
    }
    return {{"pages", out}};
}

DrawDocument DrawDocument::fromJson(const QJsonObject &json)
{
    DrawDocument doc;
    for (const auto &p : json.value("pages").toArray()) {
        const QJsonObject o = p.toObject();
        DrawPage page;
        page.size = {o.value("width").toDouble(), o.value("height").toDouble()};
        for (const auto &i : o.value("items").toArray())
            page.items.append(DrawItem::fromJson(i.toObject()));
        // The copies field stays at 1, because toJson wrote each copy as a page of its own: one
        // page with 3 copies comes back as three equal pages.
        doc.pages.append(page);
    }
    return doc;
}

QStringList compareDocuments(const DrawDocument &actual, const DrawDocument &expected, double tolerance)
{
    // Compare page by page with copies expanded, as a printer would see them.
    const auto expand = [](const DrawDocument &doc) {
        // Pointers into the document's own list, so a large count copies no pages. They hold
        // because neither document changes during the call.
        QList<const DrawPage *> pages;
        for (const auto &page : doc.pages)
            for (int i = 0; i < page.copies; ++i)
                pages.append(&page);
        return pages;
    };
    const auto a = expand(actual);
    const auto e = expand(expected);
    QStringList diffs;
    // Pages are paired by position, so a different count ends the comparison with this one line.
    // It also lets the loop below index both lists by one size.
    if (a.size() != e.size())
        return {QStringLiteral("page count %1, expected %2").arg(a.size()).arg(e.size())};
    for (int p = 0; p < a.size(); ++p) {
        const DrawPage &pa = *a[p];
        const DrawPage &pe = *e[p];
        if (!near(pa.size.width(), pe.size.width(), tolerance) ||
            !near(pa.size.height(), pe.size.height(), tolerance))
            diffs << QStringLiteral("page %1 size %2 x %3, expected %4 x %5")
                         .arg(p + 1)
                         .arg(pa.size.width())
                         .arg(pa.size.height())
                         .arg(pe.size.width())
                         .arg(pe.size.height());
        // Running to the longer list reports a surplus on either side: 5 actual items against 3
        // expected give three comparisons and two "extra" lines, for items 3 and 4.
        const auto n = std::max(pa.items.size(), pe.items.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (i >= pa.items.size() || i >= pe.items.size()) {
                diffs << QStringLiteral("page %1 item %2: %3")
                             .arg(p + 1)
                             .arg(i)
                             .arg(i >= pa.items.size() ? "missing " + describe(pe.items[i])
                                                       : "extra " + describe(pa.items[i]));
                // One list has no entry here, and the code below indexes both.
                continue;
            }
            const DrawItem &x = pa.items[i];
            const DrawItem &y = pe.items[i];
            // Only text has a style worth comparing.
            const bool sameStyle =
                x.kind != DrawItem::Text ||
                (x.align == y.align && x.clip == y.clip && near(x.style.size, y.style.size, tolerance) &&
                 x.style.bold == y.style.bold && x.style.mono == y.style.mono &&
                 near(x.style.letterSpacing, y.style.letterSpacing, tolerance));
            // Kind and text must match exactly, numbers within the tolerance. Line width and
            // radius are compared for every kind, not just boxes.
            const bool same = x.kind == y.kind && x.text == y.text && sameStyle &&
                              near(x.lineWidth, y.lineWidth, tolerance) &&
                              near(x.radius, y.radius, tolerance) && nearRect(x.rect, y.rect, tolerance);
            if (!same)
                diffs << QStringLiteral("page %1 item %2: %3, expected %4")
                             .arg(p + 1)
                             .arg(i)
                             .arg(describe(x), describe(y));
        }
    }
    return diffs;
}

} // namespace print
