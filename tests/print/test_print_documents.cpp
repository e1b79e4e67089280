/*
 * Checks the receipt, shift report and label layouts from their draw lists through to the finished
 * PDF. The helpers take a fresh fixture, let a lambda alter it and build a DrawDocument. Tests
 * then compare that document with a stored JSON golden, read its pages back as rows of text, or
 * measure the rectangles of its items. The last test paints documents to PDF and reads page count,
 * page size and text back with the poppler tools, which must be installed. Setting
 * DORVEXA_UPDATE_GOLDENS rewrites the stored files during a run, so that run cannot reveal a
 * changed layout.
 */
#include "core/clock.h"
#include "core/format.h"
#include "print/barcode.h"
#include "print/document_painter.h"
#include "print/print_fonts.h"
#include "print_fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace print;

// Lets a test table carry a DrawDocument in a column. The macro specialises a Qt template, so it
// has to stand at global scope, before the unnamed namespace.
Q_DECLARE_METATYPE(print::DrawDocument)

namespace {

// The text of a page as the reader sees it: items on one line joined by "|",
// barcodes as [kind data].
QStringList rowsOf(const DrawPage &page)
{
    QStringList rows;
    // The start value is never compared, because the join below first asks whether a row exists.
    double lastY = -1;
    for (const DrawItem &item : page.items) {
        QString text;
        if (item.kind == DrawItem::Text)
            text = item.text;
        else if (item.kind == DrawItem::Code128)
            text = QStringLiteral("[code128 %1]").arg(item.text);
        else if (item.kind == DrawItem::Qr)
            text = QStringLiteral("[qr]");
        else
            continue;
        // An item joins the row of the item just before it when their tops differ by less than
        // 0.01. Items are not sorted, so the result follows drawing order: two pieces at one
        // height with another line drawn between them stay separate rows.
        if (!rows.isEmpty() && std::abs(item.rect.y() - lastY) < 0.01)
            rows.last() += QLatin1Char('|') + text;
        else
            rows << text;
        // Kinds left out above skip this line too, so a rule drawn between two texts does not
        // break their row.
        lastY = item.rect.y();
    }
    return rows;
}

// Returns the first match, or null. The pointer leads into the page's own item list, so the page
// must be held in a variable for as long as the result is used.
const DrawItem *find(const DrawPage &page, const QString &text, DrawItem::Kind kind = DrawItem::Text)
{
    for (const DrawItem &item : page.items)
        if (item.kind == kind && item.text == text)
            return &item;
    return nullptr;
}

// The human-readable digits under a barcode.
const DrawItem *findDigits(const DrawPage &page, const QString &text)
{
    // The text alone is not enough: on the receipt "4521" is also the value of the fiscal number
    // row. Being clipped and centred tells the digits of the barcode apart from it.
    for (const DrawItem &item : page.items)
        if (item.kind == DrawItem::Text && item.text == text && item.clip && item.align == Align::Center)
            return &item;
    return nullptr;
}

// The suffix is ".json" for a draw list and empty for an image, where pdftoppm adds ".png" itself.
QString goldenPath(const QString &name, const char *suffix)
{
    return QStringLiteral(DORVEXA_PRINT_GOLDEN "/") + name + QLatin1String(suffix);
}

// Being set is what counts, so a variable set to an empty value or to 0 turns updating on as well.
bool updating()
{
    return qEnvironmentVariableIsSet("DORVEXA_UPDATE_GOLDENS");
}

// Runs a poppler tool over a PDF file and returns its standard output.
QString poppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // A tool that cannot start, runs over a minute or exits with an error gives an empty string,
    // which callers must take as failure.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The change works on a copy of the fixture made for this call, so rows and tests cannot affect
// one another. It alters the input before the layout is built, not the finished document.
DrawDocument receiptWith(const std::function<void(ReceiptData &)> &change, const QString &format = "80")
{
    ReceiptData d = fixtures::receipt();
    change(d);
    return buildReceipt(d, format);
}

DrawDocument zWith(const std::function<void(ZReportData &)> &change)
{
    ZReportData d = fixtures::zReport();
    change(d);
    // The report prints the moment it was made, so a fixed clock is needed for its last line to be
    // the same on each run.
    return buildZReport(d, FixedClock(fixtures::zReportPrintedAt()));
}

DrawDocument labelsWith(const std::function<void(LabelOptions &)> &change)
{
    // Just the options can be changed here; the two fixture labels stay as they are. A test that
    // needs other labels calls buildLabels itself, as labelCopies does.
    LabelOptions o = fixtures::labelOptions();
    change(o);
    return buildLabels(fixtures::labels(), o);
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot named before the suffix, which then runs once per row and reads its columns with QFETCH by
// the same names and types.
class PrintDocumentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each document against its committed draw list, element by element.
    void goldens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DrawDocument>("doc");
        // Leaves the fixture as it is. The generic parameter lets it convert to the function type
        // that receiptWith takes.
        const auto same = [](auto &) {};
        QTest::newRow("receipt_80") << "receipt_80" << receiptWith(same);
        QTest::newRow("receipt_58") << "receipt_58" << receiptWith(same, "58");
        QTest::newRow("receipt_a4") << "receipt_a4" << receiptWith(same, "a4");
        // Shares the golden of the 80 mm roll on purpose: an unknown format must lay out exactly
        // as "80" does.
        QTest::newRow("receipt_unknown_format") << "receipt_80" << receiptWith(same, "xyz");
        QTest::newRow("receipt_no_lines")
            << "receipt_no_lines" << receiptWith([](auto &d) { d.items.clear(); });
        QTest::newRow("receipt_no_qr") << "receipt_no_qr" << receiptWith([](auto &d) { d.fiscalQrUrl = ""; });
        QTest::newRow("receipt_qr_no_number")
            << "receipt_qr_no_number" << receiptWith([](auto &d) { d.fiscalReceiptSeq.reset(); });
        // Gathers the empty cases in one receipt: a point name of blanks, no number, an empty
        // customer and zero amounts.
        QTest::newRow("receipt_blank_point") << "receipt_blank_point" << receiptWith([](auto &d) {
            d.pointName = "   ";
            d.number.reset();
            d.customerName = "";
            d.customerPhone = "";
            d.discount = 0;
            d.paid = 0;
            d.change = 0;
        });
        QTest::newRow("zreport") << "zreport" << zWith([](auto &) {});
        QTest::newRow("zreport_no_payments") << "zreport_no_payments" << zWith([](auto &d) {
            d.byPayment.clear();
            d.pointName.clear();
            d.shiftNumber = 0;
        });
        QTest::newRow("labels") << "labels" << labelsWith([](auto &) {});
        QTest::newRow("labels_no_price")
            << "labels_no_price" << labelsWith([](auto &o) { o.showPrice = false; });
        QTest::newRow("labels_offsets") << "labels_offsets" << labelsWith([](auto &o) {
            o.offsetXmm = -2;
            o.offsetYmm = 1;
            o.storeName = "Toshkent shahri, Chilonzor tumani, 9-kvartal, 12-uy do'koni";
        });
    }
    void goldens()
    {
        QFETCH(QString, name);
        QFETCH(DrawDocument, doc);
        const QString path = goldenPath(name, ".json");
        // A golden is written just by the row whose tag equals its name. The row
        // receipt_unknown_format therefore never overwrites receipt_80 and is still compared with
        // it, even while updating.
        if (updating() && QString::fromLatin1(QTest::currentDataTag()) == name) {
            // The file lives in this inner block so that it is flushed and closed before the same
            // path is opened for reading below.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(doc.toJson()).toJson(QJsonDocument::Indented));
        }
        QFile in(path);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
        const DrawDocument expected = DrawDocument::fromJson(QJsonDocument::fromJson(in.readAll()).object());
        const QStringList diffs = compareDocuments(doc, expected);
        // One shift in a layout can move many items, so the message stops at the first eight
        // differences.
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.mid(0, 8).join('\n')));
    }

    // What the goldens hold, read as a cashier would.
    void receiptContent()
    {
        const DrawDocument doc = receiptWith([](auto &) {});
        QCOMPARE(doc.pages.size(), 1);
        const DrawPage &page = doc.pages.first();
        // The 80 mm roll is laid out 72 mm wide, and the 58 mm roll 48 mm wide.
        QCOMPARE(page.size.width(), mm(72));
        const QStringList rows = rowsOf(page);
        // Amounts are grouped with a no-break space, so an expected text typed with a plain blank
        // would not match.
        const QString nbsp(QChar(0x00A0));
        const QStringList expected{
            "DORVEXA",
            "Avtomobillar ehtiyot qismlari do'koni",
            "Chilonzor filiali",
            "Chek|#15",
            "Sana|01.05.2024 09:30:00",
            "Kassir|Aziza Karimova",
            "Mijoz|Jasur Toshmatov",
            "Mahsulot|Summa",
            "1. Moy filtri MANN W 712/75",
            "2 × 12" + nbsp + "500|25" + nbsp + "000",
            "1.5 × 36" + nbsp + "000|54" + nbsp + "000",
            "Mahsulotlar|79" + nbsp + "000",
            "Chegirma|-4" + nbsp + "000",
            "JAMI|75" + nbsp + "000 so'm",
            "To'lov|Naqd",
            "Qabul qilindi|80" + nbsp + "000",
            "Qaytim|5" + nbsp + "000",
            "FISKAL CHEK",
            "Fiskal chek №|4521",
            "Terminal|UZ191211502345",
            "Fiskal belgi|461253480117",
            "[qr]",
            "[code128 4521]",
            "4521",
            "ofd.soliq.uz orqali tekshiring",
            "Xaridingiz uchun rahmat!",
            "Yana keling :)",
        };
        // Searching goes on after the previous hit, so the expected rows must come in this order,
        // while other rows may stand between them. The bare "4521" thus has to follow the bars it
        // belongs to.
        qsizetype at = 0;
        for (const QString &want : expected) {
            const qsizetype found = rows.indexOf(want, at);
            QVERIFY2(found >= 0, qPrintable("missing or out of order: " + want + "\n" + rows.join('\n')));
            at = found + 1;
        }
        // The search above lets unlisted rows pass, so a row that must not appear has to be ruled
        // out by itself.
        QVERIFY(!rows.contains(QStringLiteral("Keshbek|-0")));
        // Barcode sizes of the 80 mm roll; the digits sit under the bars in Courier.
        const DrawItem *qr = find(page, fixtures::receipt().fiscalQrUrl.value(), DrawItem::Qr);
        QVERIFY(qr);
        QCOMPARE(qr->rect.size(), QSizeF(100, 100));
        const DrawItem *bars = find(page, "4521", DrawItem::Code128);
        const DrawItem *digits = findDigits(page, "4521");
        QVERIFY(bars && digits);
        QCOMPARE(bars->rect.width(), 150.0);
        // Measured from the top of the bars to the bottom of the digits, so the 34 points cover
        // both together.
        QVERIFY(std::abs(digits->rect.bottom() - bars->rect.top() - 34) < 0.01);
        QVERIFY(digits->style.mono);
        QCOMPARE(digits->style.size, 6.8);
        // Centred on the page.
        QVERIFY(std::abs(qr->rect.center().x() - page.size.width() / 2) < 0.01);
    }

    void receiptVariants()
    {
        // No lines: the heading row is followed by the separator.
        DrawPage page = receiptWith([](auto &d) { d.items.clear(); }).pages.first();
        // "Summa" is the right-hand text of the heading row and the last item drawn for it, so the
        // item after it shows what follows the heading.
        const auto heading = std::find_if(page.items.begin(), page.items.end(),
                                          [](const DrawItem &i) { return i.text == "Summa"; });
        QVERIFY(heading != page.items.end());
        QCOMPARE((heading + 1)->kind, DrawItem::Rule);
        // No QR address: no fiscal block even with a sign and number.
        page = receiptWith([](auto &d) { d.fiscalQrUrl.reset(); }).pages.first();
        QVERIFY(!find(page, "FISKAL CHEK"));
        QVERIFY(!find(page, "4521", DrawItem::Code128));
        // QR without a number: QR, no Code 128.
        page = receiptWith([](auto &d) { d.fiscalReceiptSeq = ""; }).pages.first();
        // This lookup would notice just a barcode with empty text; the count after it rules out a
        // barcode of any text.
        QVERIFY(!find(page, "", DrawItem::Code128));
        QCOMPARE(std::count_if(page.items.begin(), page.items.end(),
                               [](const DrawItem &i) { return i.kind == DrawItem::Code128; }),
                 0);
        QCOMPARE(std::count_if(page.items.begin(), page.items.end(),
                               [](const DrawItem &i) { return i.kind == DrawItem::Qr; }),
                 1);
        // A point name with blanks around it keeps them; blanks only print nothing.
        page = receiptWith([](auto &d) { d.pointName = "  Yunusobod  "; }).pages.first();
        QVERIFY(find(page, "  Yunusobod  "));
        // An empty customer name still has its row; an empty phone has none.
        const QStringList rows = rowsOf(receiptWith([](auto &d) {
                                            d.customerName = "";
                                            d.customerPhone = "";
                                        }).pages.first());
        // The empty value is still an item in the row, and rowsOf puts its bar before it, hence
        // the trailing "|".
        QVERIFY(rows.contains("Mijoz|"));
        QVERIFY(!rows.join('\n').contains("Telefon"));
        // The three page widths and the 58 mm barcode sizes.
        QCOMPARE(receiptWith([](auto &) {}, "58").pages.first().size.width(), mm(48));
        // A4 has a page height of its own and keeps the barcode width of the 80 mm roll, 150
        // points, where the 58 mm roll goes down to 114.
        const DrawPage a4 = receiptWith([](auto &) {}, "a4").pages.first();
        QCOMPARE(a4.size, QSizeF(mm(210), mm(297)));
        QCOMPARE(find(a4, "4521", DrawItem::Code128)->rect.width(), 150.0);
        const DrawPage narrow = receiptWith([](auto &) {}, "58").pages.first();
        QCOMPARE(find(narrow, fixtures::receipt().fiscalQrUrl.value(), DrawItem::Qr)->rect.width(), 78.0);
        QCOMPARE(find(narrow, "4521", DrawItem::Code128)->rect.width(), 114.0);
        // A name too long for the 48 mm roll wraps instead of running off the paper.
        const DrawPage wrapped = receiptWith(
                                     [](auto &d) {
                                         // Six times the word and its blank make 72 characters,
                                         // with blanks at which the name can wrap.
                                         d.items = {{QString("Amortizator ").repeated(6), 1, 100}};
                                     },
                                     "58")
                                     .pages.first();
        // The limit is the right margin, 1.5 mm in from the paper's edge, with 0.01 point allowed
        // for rounding. It is applied to items of each kind, not just to text.
        for (const DrawItem &i : wrapped.items)
            QVERIFY2(i.rect.right() <= wrapped.size.width() - mm(1.5) + 0.01, qPrintable(i.text));
    }

    // Every line of text stays inside the printable width and none prints
    // over another, with a quantity written with every digit of its double
    // (what 0.1 + 0.2 leaves on the server) on either roll.
    void receiptLinesFitAndKeepApart_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        // The pairs of quantity and price are picked by the width of their printed figures, so
        // changing one may move its row to a different wrapping case than its name says.
        QTest::newRow("58, figures wider than the roll") << "58" << 0.30000000000000004 << 12500.0;
        QTest::newRow("58, figures leave no room for the amount") << "58" << 0.30000000000000004 << 500.0;
        QTest::newRow("80, figures leave no room for the amount") << "80" << 0.30000000000000004 << 1250000.0;
        QTest::newRow("58, ordinary line") << "58" << 2.0 << 12500.0;
        // Figures over two lines beside an amount over two lines.
        QTest::newRow("58, figures and amount both wrap") << "58" << 1e9 << -1.1111111111111111e50;
    }
    void receiptLinesFitAndKeepApart()
    {
        QFETCH(QString, format);
        QFETCH(double, quantity);
        QFETCH(double, price);
        const DrawPage page = receiptWith(
                                  [&](ReceiptData &d) {
                                      // Just the item list is replaced. The totals below it keep
                                      // the fixture's amounts and so do not match this line, which
                                      // does not matter for the geometry checked here.
                                      d.items = {{"Choy", quantity, price}};
                                  },
                                  format)
                                  .pages.first();
        const PageFormat f = receiptPageFormat(format);
        QList<QRectF> ink;
        for (const DrawItem &i : page.items) {
            // Rules and barcodes are not lines of text, and an empty text leaves no ink that could
            // overlap.
            if (i.kind != DrawItem::Text || i.text.isEmpty())
                continue;
            const double width = textWidth(i.text, i.style);
            // Text that is not clipped would run out of its rectangle if it were wider, so it has
            // to fit. Clipped text is cut at the rectangle and may measure more.
            QVERIFY2(i.clip || width <= i.rect.width() + 0.01, qPrintable(i.text));
            QVERIFY2(i.rect.left() >= f.margins.left() - 0.01 &&
                         i.rect.right() <= f.width - f.margins.right() + 0.01,
                     qPrintable(i.text));
            // The rectangle may be wider than the text, so the place of the ink follows from the
            // alignment. A right-aligned text 60 wide in a rectangle ending at 200 starts at 140.
            const double left = i.align == Align::Left    ? i.rect.left()
                                : i.align == Align::Right ? i.rect.right() - width
                                                          : i.rect.center().x() - width / 2;
            // Shrinking each side by 0.01 keeps neighbours that merely touch, or overlap by a
            // rounding error, from counting as printed over. The full text width is used even for
            // clipped items, which makes the check stricter.
            ink << QRectF(left, i.rect.top(), width, i.rect.height()).adjusted(0.01, 0.01, -0.01, -0.01);
        }
        // Starting the inner loop at a + 1 compares each pair once and never an item with itself.
        for (qsizetype a = 0; a < ink.size(); ++a)
            for (qsizetype b = a + 1; b < ink.size(); ++b)
                QVERIFY2(!ink.at(a).intersects(ink.at(b)), qPrintable(QString::number(a)));
        // The figures and the amount are all there, in whatever lines they took.
        const QString all = rowsOf(page).join(u' ').remove(u' ').remove(u'|');
        // Not const, because remove() below changes the string in place.
        QString figures = fmt::qty(quantity) + QStringLiteral(" × ") + fmt::moneySpaced(price);
        QString amount = fmt::moneySpaced(quantity * price);
        QVERIFY(all.contains(figures.remove(u' ')));
        QVERIFY(all.contains(amount.remove(u' ')));
    }

    void zReportContent()
    {
        const DrawPage page = zWith([](auto &) {}).pages.first();
        QCOMPARE(page.size.width(), mm(80));
        const QString nbsp(QChar(0x00A0));
        const QString dashes(32, '-');
        const QStringList expected{"Z-HISOBOT",
                                   "Chilonzor filiali",
                                   dashes,
                                   "Smena|#42",
                                   "Sana|01.05.2024 18:00:00",
                                   "Kassir|Aziza Karimova",
                                   dashes,
                                   "Cheklar soni|15 ta",
                                   "Savdo summasi|1" + nbsp + "250" + nbsp + "000",
                                   "Qaytarmalar|2 ta · 15" + nbsp + "000",
                                   dashes,
                                   "To'lov turlari:",
                                   "  Naqd (12)|200" + nbsp + "000",
                                   "  QR (3)|1" + nbsp + "050" + nbsp + "000",
                                   dashes,
                                   "KUTILGAN NAQD|215" + nbsp + "000 so'm",
                                   dashes,
                                   "01.05.2024 18:05:00"};
        const QStringList rows = rowsOf(page);
        // The 18 expected rows and these three make 21. With the ordered search below, the count
        // leaves no room for a further row.
        QCOMPARE(rows.size(), expected.size() + 3); // Naqd savdo, Kassa kirim, Kassa chiqim
        qsizetype at = 0;
        for (const QString &want : expected) {
            const qsizetype found = rows.indexOf(want, at);
            QVERIFY2(found >= 0, qPrintable("missing or out of order: " + want + "\n" + rows.join('\n')));
            at = found + 1;
        }
        QVERIFY(find(page, "KUTILGAN NAQD")->style.bold);

        // Without payments the expected cash follows the separator directly.
        const QStringList bare = rowsOf(zWith([](auto &d) { d.byPayment.clear(); }).pages.first());
        QVERIFY(!bare.contains("To'lov turlari:"));
        // The row just above the expected cash must be a separator, so dropping the payments
        // leaves neither their heading nor a gap.
        QCOMPARE(bare.at(bare.indexOf("KUTILGAN NAQD|215" + nbsp + "000 so'm") - 1), dashes);
        // A label met twice keeps one row, with the later figures, in its first place.
        ZReportData d = fixtures::zReport();
        // The fixture already holds "Naqd" with 200000 and 12, so this replaces those figures: the
        // list stays at two entries and the amount becomes 7, not 200007.
        d.setPayment("Naqd", 7, 1);
        QCOMPARE(d.byPayment.size(), 2);
        QCOMPARE(d.byPayment.first().label, QString("Naqd"));
        QCOMPARE(d.byPayment.first().amount, 7.0);
    }

    void labelContent()
    {
        const DrawDocument doc = labelsWith([](auto &) {});
        // Counts printed pages, 2 copies + 1, whereas doc.pages holds one entry per label.
        QCOMPARE(doc.pageCount(), 3);
        const QJsonArray pages = doc.toJson().value("pages").toArray();
        // The JSON form writes copies out, so its first two pages are the two copies of the first
        // label.
        QCOMPARE(pages.at(0), pages.at(1));
        const DrawPage &first = doc.pages.at(0);
        // Copies share one entry in doc.pages, so the third printed page is found at index 1.
        const DrawPage &third = doc.pages.at(1);
        // Sizes are in points, 72 to the inch of 25.4 mm: 58 mm gives 164.409 and 40 mm gives
        // 113.386.
        QVERIFY(std::abs(first.size.width() - 164.409) < 0.001);
        QVERIFY(std::abs(first.size.height() - 113.386) < 0.001);
        // Header, name, price, then the bars down to the bottom margin with the digits under them.
        QCOMPARE(rowsOf(first), (QStringList{"Chilonzor filiali|DORVEXA", "Moy filtri MANN W 712/75",
                                             "45" + QString(QChar(0x00A0)) + "000 so'm",
                                             "[code128 4780012345678]", "4780012345678"}));
        const DrawItem *digits = findDigits(first, "4780012345678");
        QVERIFY(std::abs(digits->rect.bottom() - (first.size.height() - mm(1.5))) < 0.01);
        QVERIFY(std::abs(find(first, "Chilonzor filiali")->rect.left() - mm(1.5)) < 1e-9);
        // Without a barcode the block is centred in the content height.
        QVERIFY(!find(third, "", DrawItem::Code128));
        const double top = third.items.first().rect.top() - mm(1.5);
        // The centred block reaches 2 points below its last item. Without adding them, the space
        // above and below would differ by 2 and the comparison would fail.
        const double bottom = third.size.height() - mm(1.5) - (third.items.last().rect.bottom() + 2);
        QVERIFY2(std::abs(top - bottom) < 0.01, qPrintable(QString("%1 vs %2").arg(top).arg(bottom)));
        // Without the price line the bars gain its height.
        const DrawPage noPrice = labelsWith([](auto &o) { o.showPrice = false; }).pages.first();
        QVERIFY(find(noPrice, "4780012345678", DrawItem::Code128)->rect.height() >
                find(first, "4780012345678", DrawItem::Code128)->rect.height());
    }

    void labelMargins_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("no offsets") << 58.0 << 0.0 << 0.0 << 1.5 << 1.5;
        // Offsets add to the 1.5 mm margin, and a negative one moves left or up: 1.5 - 0.5 = 1.0
        // across and 1.5 + 0.5 = 2.0 down.
        QTest::newRow("one step left") << 58.0 << -0.5 << 0.5 << 1.0 << 2.0;
        // 1.5 - 2.0 and 1.5 - 9.0 both fall below zero and are held at 0.
        QTest::newRow("held at the left edge") << 58.0 << -2.0 << -9.0 << 0.0 << 0.0;
        // 101.5 mm is held at the label's size less 2 mm: 58 - 2 = 56 across and 40 - 2 = 38 down.
        QTest::newRow("held 2 mm from the right") << 58.0 << 100.0 << 100.0 << 56.0 << 38.0;
        // The upper limit would be 1 - 2 = -1 mm here. The margin has to end at 0, so the lower
        // limit wins over the upper one.
        QTest::newRow("label narrower than 2 mm") << 1.0 << 5.0 << 0.0 << 0.0 << 1.5;
    }
    void labelMargins()
    {
        QFETCH(double, width);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        QFETCH(double, left);
        QFETCH(double, top);
        LabelOptions o;
        o.widthMm = width;
        o.offsetXmm = offsetX;
        o.offsetYmm = offsetY;
        const PageFormat f = labelPageFormat(o);
        QVERIFY(std::abs(f.margins.left() - mm(left)) < 1e-9);
        QVERIFY(std::abs(f.margins.top() - mm(top)) < 1e-9);
        // This is 1.5 mm in points (1.5 × 72 / 25.4). The right margin stays the same whatever the
        // offset, unlike the left one.
        QVERIFY(std::abs(f.margins.right() - 4.251968503937008) < 1e-9);
        // Even a degenerate label lays out without items outside the page.
        const DrawPage page = buildLabelPage(fixtures::labels().first(), o);
        // On the 1 mm label the right margin of 1.5 mm is wider than the paper, which leaves a
        // content width of -0.5 mm. No item may take over such a negative size.
        for (const DrawItem &i : page.items)
            QVERIFY(i.rect.width() >= 0 && i.rect.height() >= 0);
    }

    void labelCopies()
    {
        // Counts repeat a page without holding the copies; items without copies give none.
        QList<LabelPrintItem> items = fixtures::labels();
        items[0].count = 3;
        items.append(LabelPrintItem{"1", 0, "skipped", 0});
        const DrawDocument doc = buildLabels(items, fixtures::labelOptions());
        QCOMPARE(doc.pages.size(), 2);
        // Three copies of the first label, one of the second and none of the appended one, which
        // gets no entry in doc.pages either.
        QCOMPARE(doc.pageCount(), 4);
        QCOMPARE(doc.pages.first().copies, 3);
    }

    void barcodes()
    {
        // Code 128 of "4521" in code set C: start, 45, 21 and check of 3 bars and
        // 11 modules each, stop of 4 bars and 13 modules: 16 bars, 57 modules.
        const BarcodeVector code = code128Vector("4521");
        QVERIFY(code.valid());
        QCOMPARE(code.rects.size(), 16);
        // The narrowest bar is taken as one module. Dividing the whole width by it gives 57 = 4 ×
        // 11 + 13, which also shows that the vector's size includes no quiet zone.
        double module = code.size.width();
        for (const QRectF &r : code.rects)
            module = std::min(module, r.width());
        QCOMPARE(code.size.width() / module, 57.0);
        const QList<QRectF> fitted = fitInto(code, QRectF(10, 20, 150, 30));
        // The tiny margin around the target allows for rounding when the bars are scaled to fit.
        for (const QRectF &r : fitted)
            QVERIFY(QRectF(10, 20, 150, 30).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(r));
        const BarcodeVector qr = qrVector(fixtures::receipt().fiscalQrUrl.value());
        QVERIFY(qr.valid());
        QCOMPARE(qr.size.width(), qr.size.height());
        // Text Code 128 cannot carry gives no bars rather than a wrong symbol.
        QVERIFY(!code128Vector(QStringLiteral("Ёлка")).valid());
        QVERIFY(!code128Vector(QString()).valid());
    }

    // The painted PDF: page size, and its text in reading order through poppler.
    void pdfs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DrawDocument>("doc");
        QTest::addColumn<QSizeF>("pageSize");
        QTest::addColumn<QStringList>("lines");
        // The name column picks the PDF and image file names, apart from the row's tag. The lines
        // are a selection in reading order, since the goldens already cover the complete content.
        QTest::newRow("receipt") << "receipt_80" << receiptWith([](auto &) {})
                                 << receiptWith([](auto &) {}).pages.first().size
                                 << QStringList{"DORVEXA",
                                                "Chilonzor filiali",
                                                "Chek #15",
                                                "Sana 01.05.2024 09:30:00",
                                                "2 × 12 500 25 000",
                                                "Tormoz suyuqligi DOT-4 «Ёлка»",
                                                "JAMI 75 000 so'm",
                                                "Fiskal chek № 4521",
                                                "4521",
                                                "Yana keling :)"};
        QTest::newRow("zreport")
            << "zreport" << zWith([](auto &) {}) << zWith([](auto &) {}).pages.first().size
            << QStringList{"Z-HISOBOT",          "Smena #42",        "Qaytarmalar 2 ta · 15 000",
                           "Naqd (12) 200 000",  "QR (3) 1 050 000", "KUTILGAN NAQD 215 000 so'm",
                           "01.05.2024 18:05:00"};
        // The size is written out here instead of being taken from the layout. The first label's
        // lines are listed once although it prints twice, as the search passes over the repeated
        // page.
        QTest::newRow("labels") << "labels" << labelsWith([](auto &) {}) << QSizeF(164.409, 113.386)
                                << QStringList{"Chilonzor filiali DORVEXA", "Moy filtri MANN W 712/75",
                                               "45 000 so'm", "4780012345678", "Salfetka mikrofibra"};
    }
    void pdfs()
    {
        QFETCH(QString, name);
        QFETCH(DrawDocument, doc);
        QFETCH(QSizeF, pageSize);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString file = dir.filePath(name + ".pdf");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        const QByteArray bytes = pdfBytes(doc);
        QVERIFY(bytes.startsWith("%PDF"));
        out.write(bytes);
        // Closing flushes the bytes to disk; the poppler tools are separate processes and would
        // otherwise read a short file.
        out.close();

        if (updating()) {
            // The first page as an image, for people to look at beside the golden.
            const QString png = goldenPath(name, "");
            // With -singlefile the tool adds no page number to the name, so the image lands
            // exactly at the golden's path.
            QVERIFY(QProcess::execute("pdftoppm", {"-png", "-r", "200", "-f", "1", "-l", "1", "-singlefile",
                                                   file, png}) == 0);
        }
        const QString info = poppler("pdfinfo", {file});
        QVERIFY2(!info.isEmpty(), "pdfinfo (poppler-utils) is needed: tools/setup-deps installs it");
        // The count includes copies, so the labels document must have 3 pages. The closing \b
        // keeps an expected 1 from matching 10 or more.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+" + QString::number(doc.pageCount()) + "\\b")),
                 qPrintable(info));
        // Qt writes page boxes in whole points, so a page is within half a point of its layout.
        const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // For example, the label's width of 164.409 written as 164 is off by 0.409 and passes.
        QVERIFY2(std::abs(size.captured(1).toDouble() - pageSize.width()) <= 0.5, qPrintable(info));
        QVERIFY2(std::abs(size.captured(2).toDouble() - pageSize.height()) <= 0.5, qPrintable(info));

        // pdftotext puts the no-break space as a plain blank in its output.
        QString text = poppler("pdftotext", {"-layout", file, "-"});
        text.replace(QChar(0x00A0), ' ');
        const QStringList got = text.split('\n');
        qsizetype at = 0;
        for (const QString &want : lines) {
            // Column gaps come out as runs of blanks, so simplified() turns them into single ones
            // before comparing. The wanted text may be part of a line, and the search starts after
            // the previous hit to keep the order.
            const auto hit = std::find_if(got.begin() + at, got.end(), [&](const QString &line) {
                return line.simplified().contains(want);
            });
            QVERIFY2(hit != got.end(), qPrintable("missing or out of order: " + want + "\n" + text));
            at = hit - got.begin() + 1;
        }
    }
};

// This main creates the GUI application object that Qt needs before fonts can be used, so a
// guiless main would not do here.
QTEST_MAIN(PrintDocumentsTest)
#include "test_print_documents.moc"
