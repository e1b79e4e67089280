// A sale as the server sends it, through the sheet, the history line and the
// receipt in each paper format, each checked against the sale read afresh
// from the parsed object: the sheet and the history line show the number as
// written and the net total, debt and lines the figures give; the receipt
// shows the number, every line of the sale once and in order (its name, its
// quantity and price, its amount) and the amount due; every line of text on
// the receipt fits the page's printable width, and no two overlap.
#include "core/format.h"
#include "features/sales/sale_view.h"
#include "features/sales/sales_history_screen_state.h"
#include "fuzz_support.h"
#include "print/print_fonts.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

// fontconfig's blocks for the process, still held at exit: the application
// is never destroyed (see fuzzApplication).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

using print::Align;
using print::DrawItem;

// The records' number rule (fuzz_support.h).
std::optional<std::optional<double>> numberIn(const QJsonObject &o, const char *key)
{
    return fuzzNumber(o.value(QLatin1String(key)));
}

struct Line
{
    QString name;
    double quantity = 0;
    double price = 0;
};

// What the views need of the sale, read from the parsed object.
struct Reference
{
    bool refused = false;
    QJsonValue number;
    double total = 0;
    double discount = 0;
    double cashback = 0;
    std::optional<double> paid;
    QList<Line> items;
};

Reference referenceOf(const QJsonObject &o)
{
    Reference r;
    const auto total = numberIn(o, "total");
    const auto discount = numberIn(o, "discountAmount");
    const auto cashback = numberIn(o, "cashbackSpent");
    const auto paid = numberIn(o, "paid");
    r.refused = !total || !discount || !cashback || !paid;
    if (r.refused)
        return r;
    r.number = o.value(QStringLiteral("number"));
    r.total = total->value_or(0);
    r.discount = discount->value_or(0);
    r.cashback = cashback->value_or(0);
    r.paid = *paid;
    for (const QJsonValue &v : o.value(QStringLiteral("items")).toArray()) {
        const QJsonObject line = v.toObject();
        const auto quantity = numberIn(line, "quantity");
        const auto price = numberIn(line, "price");
        if (!v.isObject() || !quantity || !price) {
            r.refused = true;
            return r;
        }
        const QJsonValue name = line.value(QStringLiteral("name"));
        r.items.append(
            {name.isString() ? name.toString() : QString(), quantity->value_or(0), price->value_or(0)});
    }
    return r;
}

// The number as the list and the sheet show it: a text as written, a number
// as its digits (a whole one without a fraction) that read back as it.
bool shownAsWritten(const QString &shown, const QJsonValue &number)
{
    if (number.isString())
        return shown == number.toString();
    if (!number.isDouble())
        return shown.isEmpty();
    const double d = number.toDouble();
    bool ok = false;
    const bool whole = d == std::floor(d) && std::abs(d) < 9.0e15;
    return QLocale::c().toDouble(shown, &ok) == d && ok && (!whole || !shown.contains(u'.'));
}

QString withoutBlanks(QString text)
{
    return text.remove(u' ').remove(u'\n');
}

void checkSheet(const Sale &sale, const Reference &ref)
{
    const QVariantMap p = saleview::sheetProperties(sale, true);
    const QString header = p.value(QStringLiteral("header")).toString();
    FUZZ_REQUIRE(header.startsWith(QStringLiteral("Chek №")));
    FUZZ_REQUIRE(shownAsWritten(header.mid(6), ref.number));
    const QVariantList lines = p.value(QStringLiteral("lines")).toList();
    FUZZ_REQUIRE(lines.size() == ref.items.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QVariantMap l = lines.at(i).toMap();
        const Line &r = ref.items.at(i);
        FUZZ_REQUIRE(l.value(QStringLiteral("title")).toString() ==
                     QString::number(i + 1) + QStringLiteral(". ") + r.name);
        FUZZ_REQUIRE(l.value(QStringLiteral("subtitle")).toString() ==
                     fmt::qty(r.quantity) + QStringLiteral(" × ") + saleview::som(r.price));
        FUZZ_REQUIRE(l.value(QStringLiteral("amount")).toString() == saleview::som(r.quantity * r.price));
    }
    // The figures; a negative total leaves them to the implementation.
    if (ref.total < 0)
        return;
    const double net = std::clamp(ref.total - ref.discount, 0.0, ref.total);
    const double debt = std::clamp(net - ref.paid.value_or(0), 0.0, net);
    QStringList expected;
    if (ref.discount > 0)
        expected << QStringLiteral("Chegirma") + saleview::som(ref.discount);
    expected << QStringLiteral("Jami") + saleview::som(net);
    expected << QStringLiteral("To'landi") + saleview::som(ref.paid.value_or(0));
    if (debt > 0)
        expected << QStringLiteral("Qarz") + saleview::som(debt);
    QStringList shown;
    for (const QVariant &row : p.value(QStringLiteral("totals")).toList())
        shown << row.toMap().value(QStringLiteral("label")).toString() +
                     row.toMap().value(QStringLiteral("value")).toString();
    FUZZ_REQUIRE(shown == expected);
    FUZZ_REQUIRE(p.value(QStringLiteral("debt")).toBool() == (debt > 0));
}

void checkHistoryLine(const Sale &sale, const Reference &ref)
{
    const SaleRow row = SaleRow::of(sale);
    FUZZ_REQUIRE(shownAsWritten(row.numberText, ref.number));
    if (ref.total >= 0) {
        const double net = std::clamp(ref.total - ref.discount, 0.0, ref.total);
        FUZZ_REQUIRE(row.netText == saleview::som(net));
        FUZZ_REQUIRE(row.debt == (std::clamp(net - ref.paid.value_or(0), 0.0, net) > 0));
    }
    // Each line's name, and " ×" and its quantity when above 1, joined by ", ".
    qsizetype at = 0;
    const QString &summary = row.itemsSummary;
    for (qsizetype i = 0; i < ref.items.size(); ++i) {
        const Line &l = ref.items.at(i);
        if (i > 0) {
            FUZZ_REQUIRE(summary.mid(at, 2) == QStringLiteral(", "));
            at += 2;
        }
        FUZZ_REQUIRE(summary.mid(at, l.name.size()) == l.name);
        at += l.name.size();
        if (!(l.quantity > 1))
            continue;
        FUZZ_REQUIRE(summary.mid(at, 2) == QStringLiteral(" ×"));
        at += 2;
        // The quantity runs to where the next line's name begins.
        const QString next =
            i + 1 < ref.items.size() ? QStringLiteral(", ") + ref.items.at(i + 1).name : QString();
        // The longest reading: a shorter run of its digits may read close
        // enough too ("1.3000000000040" of "1.30000000000401").
        qsizetype end = summary.size();
        bool found = false;
        for (; end > at && !found; --end) {
            bool ok = false;
            const double written = QLocale::c().toDouble(summary.mid(at, end - at), &ok);
            found = ok && summary.mid(end).startsWith(next) && std::abs(written - l.quantity) <= 1e-14 * l.quantity;
        }
        FUZZ_REQUIRE(found);
        ++end;
        const bool whole = l.quantity == std::floor(l.quantity) && l.quantity < 1e15;
        FUZZ_REQUIRE(!whole ||
                     !summary.mid(at, end - at).contains(QRegularExpression(QStringLiteral("[.eE]"))));
        at = end;
    }
    FUZZ_REQUIRE(at == summary.size());
}

bool isStyle(const DrawItem &item, double size, bool bold, Align align)
{
    return item.kind == DrawItem::Text && item.style.size == size && item.style.bold == bold &&
           item.align == align;
}

// The value lines of the row whose label is `label` (9 pt), joined; none
// when the receipt has no such row.
std::optional<QString> rowValue(const QList<DrawItem> &items, const QString &label, double size, bool bold)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!isStyle(items.at(i), size, bold, Align::Left) || items.at(i).text != label)
            continue;
        QString value;
        for (qsizetype k = i + 1; k < items.size() && isStyle(items.at(k), size, bold, Align::Right); ++k)
            value += items.at(k).text;
        return value;
    }
    return std::nullopt;
}

// The part of its box a line of text covers.
QRectF inkOf(const DrawItem &item)
{
    const double width = std::min(print::textWidth(item.text, item.style), item.rect.width());
    double left = item.rect.left();
    if (item.align == Align::Center)
        left += (item.rect.width() - width) / 2;
    else if (item.align == Align::Right)
        left += item.rect.width() - width;
    return QRectF(left, item.rect.top(), width, item.rect.height());
}

// No two lines of text print over each other.
void checkNoOverlap(const QList<DrawItem> &items)
{
    QList<QRectF> ink;
    for (const DrawItem &item : items)
        if (item.kind == DrawItem::Text && !item.text.isEmpty())
            ink << inkOf(item);
    std::sort(ink.begin(), ink.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
    constexpr double kSlack = 0.01;
    for (qsizetype i = 0; i < ink.size(); ++i) {
        for (qsizetype j = i + 1; j < ink.size() && ink.at(j).top() < ink.at(i).bottom() - kSlack; ++j) {
            const double across =
                std::min(ink.at(i).right(), ink.at(j).right()) - std::max(ink.at(i).left(), ink.at(j).left());
            FUZZ_REQUIRE(across <= kSlack);
        }
    }
}

void checkReceipt(const ReceiptData &receipt, const QString &format, const Reference &ref)
{
    const print::DrawDocument doc = print::buildReceipt(receipt, format);
    FUZZ_REQUIRE(doc.pages.size() == 1);
    const print::PageFormat page = print::receiptPageFormat(format);
    const QList<DrawItem> &items = doc.pages.first().items;
    constexpr double kSlack = 0.01;
    const double left = page.margins.left() - kSlack;
    const double right = page.width - page.margins.right() + kSlack;
    for (const DrawItem &item : items) {
        if (item.kind != DrawItem::Text)
            continue;
        // One line each, inside the printable width, and the text inside its box.
        FUZZ_REQUIRE(!item.text.contains(u'\n'));
        FUZZ_REQUIRE(item.rect.left() >= left && item.rect.right() <= right);
        FUZZ_REQUIRE(item.clip || print::textWidth(item.text, item.style) <= item.rect.width() + kSlack);
    }
    checkNoOverlap(items);

    // The lines of the sale, between the "Mahsulot" / "Summa" heading and the rule below.
    qsizetype at = 0;
    while (at < items.size() &&
           !(isStyle(items.at(at), 8, true, Align::Left) && items.at(at).text == u"Mahsulot"))
        ++at;
    FUZZ_REQUIRE(at < items.size());
    at += 2;
    for (qsizetype i = 0; i < ref.items.size(); ++i) {
        const Line &l = ref.items.at(i);
        QString title, figures, amount;
        for (; at < items.size() && isStyle(items.at(at), 9, true, Align::Left); ++at)
            title += items.at(at).text;
        for (; at < items.size() && isStyle(items.at(at), 9, false, Align::Left); ++at)
            figures += items.at(at).text + u' ';
        for (; at < items.size() && isStyle(items.at(at), 9, true, Align::Right); ++at)
            amount += items.at(at).text;
        FUZZ_REQUIRE(withoutBlanks(title) ==
                     withoutBlanks(QString::number(i + 1) + QStringLiteral(". ") + l.name));
        FUZZ_REQUIRE(withoutBlanks(figures) ==
                     withoutBlanks(fmt::qty(l.quantity) + QStringLiteral(" × ") + fmt::moneySpaced(l.price)));
        FUZZ_REQUIRE(amount == fmt::moneySpaced(l.quantity * l.price));
    }
    FUZZ_REQUIRE(at < items.size() && items.at(at).kind == DrawItem::Rule);

    const QJsonValue number = ref.number;
    const std::optional<QString> chek = rowValue(items, QStringLiteral("Chek"), 9, false);
    FUZZ_REQUIRE(chek.has_value());
    // The fraction cut; numbers past two thousand million may print as none.
    const double whole = std::trunc(number.toDouble());
    const QString numbered = number.isDouble() && std::abs(whole) < 9.0e18
                                 ? u'#' + QString::number(qint64(whole))
                                 : QStringLiteral("-");
    FUZZ_REQUIRE(*chek == numbered || (std::abs(number.toDouble()) >= 2.0e9 && *chek == u'-'));
    if (ref.total >= 0) {
        const double due = std::clamp(ref.total - ref.discount - ref.cashback, 0.0, ref.total);
        const std::optional<QString> jami = rowValue(items, QStringLiteral("JAMI"), 11, true);
        FUZZ_REQUIRE(jami &&
                     withoutBlanks(*jami) == withoutBlanks(fmt::moneySpaced(due) + QStringLiteral(" so'm")));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonValue json = fuzzJson(fuzzBytes(data, size));
    if (!json.isObject())
        return 0;
    const QJsonObject body = json.toObject();
    const QJsonObject payload =
        body.value(QStringLiteral("data")).isObject() ? body.value(QStringLiteral("data")).toObject() : body;
    for (const QJsonValue &entry : payload.value(QStringLiteral("auditLog")).toArray())
        if (const auto read = SaleAuditEntry::fromJson(entry.toObject()))
            (void)saleview::auditEntry(*read);
    const std::optional<Sale> sale = Sale::fromJson(payload);
    const Reference ref = referenceOf(payload);
    // The counts are read too; a count of another kind refuses the sale as well.
    if (!sale)
        return 0;
    FUZZ_REQUIRE(!ref.refused);
    checkSheet(*sale, ref);
    checkHistoryLine(*sale, ref);
    const ReceiptData receipt =
        saleview::toReceipt(*sale, QStringLiteral("Nuqta"), QStringLiteral("Sotuvchi"));
    for (const QString &format : {QStringLiteral("58"), QStringLiteral("80"), QStringLiteral("a4")})
        checkReceipt(receipt, format, ref);
    return 0;
}
