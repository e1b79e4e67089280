/*
 * Checks what the sales module makes of a sale: the texts and amounts of its sheet, the data of
 * its printed receipt, the lines of a return, and the QML that shows them. Data tests pass JSON
 * through saleOf() into the saleview functions and compare exact texts. Tests of SaleActions set
 * the fake server's reply first, start the action, and then await it. Screen tests load a sheet
 * alone in a QmlHarness, or the whole window over the demo back office, and wait with QTRY checks
 * for what arrives later. The class has no fields, so a test builds whatever it needs itself.
 */
#include "../demo/demo_fixture.h"
#include "../support/app_window.h"
#include "backoffice/records/record_reader.h"
#include "core/settings.h"
#include "features/sales/return_lines.h"
#include "features/sales/sale_actions.h"
#include "features/sales/sale_view.h"
#include "features/sales/sales_history_screen_state.h"
#include "qml_harness.h"
#include "sale_sheet_fixture.h"
#include "sales_fixture.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>

namespace test_sale_sheet {
using salesheettest::sale;
using salesheettest::saleJson;
using salestest::obj;
using salestest::routeUrls;
using salestest::saleOf;
using salestest::selectPoint;
using salestest::signIn;
using salestest::Snacks;
using salestest::topFile;
using salestest::with;

namespace {
// No-break space, which the formatted amounts carry between groups of digits. An expected text
// typed with an ordinary space would look the same in a failure message and still differ.
const QString nb = QString(QChar(0x00A0));

// Builds an expected amount from digits typed with ordinary spaces: "5 000" becomes "5", a
// no-break space and "000", followed by " so'm". The suffix is added after the replacement, so the
// space before it stays an ordinary one.
QString som(const char *digits)
{
    return QString::fromUtf8(digits).replace(u' ', nb) + QStringLiteral(" so'm");
}

// Flattens the rows of totals to texts, so one comparison catches a missing, extra or misplaced
// row as well as a wrong amount. A row reads "label=value"; a row with a tone gets it after a
// slash, as in "Qarz=60 000 so'm/error".
QStringList totals(const QVariantMap &p)
{
    QStringList out;
    for (const QVariant &v : p.value("totals").toList()) {
        const QVariantMap m = v.toMap();
        out << m.value("label").toString() + "=" + m.value("value").toString() +
                   (m.value("tone").toString().isEmpty() ? QString() : "/" + m.value("tone").toString());
    }
    return out;
}

// A sheet or page of the sales module made with the properties a route gives it.
QQuickItem *showRoute(QmlHarness &qml, const QString &file, const QVariantMap &properties)
{
    // The empty root item gives the harness an engine and a window to hold the real component. The
    // properties go in at creation, so they are set before the component completes, as required
    // properties need.
    qml.load("import QtQuick\nItem {}");
    QQmlComponent component(&qml.engine, QUrl("qrc:/qt/qml/Dorvexa/Sales/" + file));
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!item) {
        qWarning() << component.errorString();
        return nullptr;
    }
    // The QObject parent makes the root own the item and delete it with the harness; the visual
    // parent puts it in the scene. Without the second one the item would exist but never be drawn
    // or clicked.
    item->setParent(qml.root.get());
    item->setParentItem(qml.root.get());
    item->setWidth(qml.window.width());
    return item;
}

// Walks the visual tree depth first, parent before children, and appends the text of each item
// with this object name. It goes through childItems() because delegates made by a view hang there,
// and several of them can share one name.
void collectTexts(QQuickItem *from, const QString &name, QStringList &out)
{
    if (from->objectName() == name)
        out << from->property("text").toString();
    for (QQuickItem *child : from->childItems())
        collectTexts(child, name, out);
}

// isVisible() is false also when an ancestor is hidden, so this tells whether the item is
// effectively visible. A name that is not found counts as not shown.
bool shown(QmlHarness &qml, const QString &name)
{
    QQuickItem *item = qml.find(name);
    return item && item->isVisible();
}
} // namespace

class TestSaleSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test and every data row, so the expected texts do not depend
    // on the locale of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void figures_data()
    {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("rows");
        // The rows after the discount use the reduced amount: 100 000 - 5 000 = 95 000, which is
        // paid in full, so no debt row follows.
        QTest::newRow("paid, with discount")
            << obj(R"({"id":"s1","total":100000,"discountAmount":5000,"paid":95000})") << "To'langan"
            << QStringList{"Chegirma=" + som("5 000"), "Jami=" + som("95 000"), "To'landi=" + som("95 000")};
        // 100 000 - 40 000 leaves 60 000 owed. The chip gives the debt without the currency, the
        // row gives it with the currency and an error tone. Without a discount there is no
        // "Chegirma" row.
        QTest::newRow("debt") << obj(R"({"id":"s1","total":100000,"paid":40000})") << "Qarz: 60" + nb + "000"
                              << QStringList{"Jami=" + som("100 000"), "To'landi=" + som("40 000"),
                                             "Qarz=" + som("60 000") + "/error"};
        // 1 000 - 5 000 would be negative; the amount due stops at 0, so nothing is owed and the
        // chip says paid. The discount row still shows the full 5 000.
        QTest::newRow("discount over total")
            << obj(R"({"id":"s1","total":1000,"discountAmount":5000,"paid":0})") << "To'langan"
            << QStringList{"Chegirma=" + som("5 000"), "Jami=" + som("0"), "To'landi=" + som("0")};
        // Amounts can arrive as texts: "100.00" reads as 100. Paying 150 for 100 gives neither a
        // debt nor a negative one, and a null discount counts as none.
        QTest::newRow("overpaid, amounts as decimal texts")
            << obj(R"({"id":"s1","total":"100.00","paid":"150","discountAmount":null})") << "To'langan"
            << QStringList{"Jami=" + som("100"), "To'landi=" + som("150")};
    }
    void figures()
    {
        QFETCH(QJsonObject, sale);
        QFETCH(QString, chip);
        QFETCH(QStringList, rows);
        const QVariantMap p = saleview::sheetProperties(saleOf(sale), true);
        QCOMPARE(p.value("chipText").toString(), chip);
        QCOMPARE(totals(p), rows);
    }

    void texts()
    {
        const QVariantMap p = saleview::sheetProperties(sale(), false);
        QCOMPARE(p.value("header").toString(), "Chek №7");
        QCOMPARE(p.value("dateText").toString(), "10.05.2024 12:30:00");
        QCOMPARE(p.value("customerName").toString(), "Ali");
        QCOMPARE(p.value("sellerName").toString(), "aziz");
        QCOMPARE(p.value("pointName").toString(), "Chilonzor");
        QCOMPARE(p.value("canEdit").toBool(), false);
        // The title numbers lines from 1, so index 2 is "3.". The amount is quantity times price:
        // 2.5 × 12 000 = 30 000.
        const QVariantMap third = p.value("lines").toList().at(2).toMap();
        QCOMPARE(third.value("title").toString(), "3. Sut");
        QCOMPARE(third.value("subtitle").toString(), "2.5 × " + som("12 000"));
        QCOMPARE(third.value("amount").toString(), som("30 000"));

        const QVariantMap bare =
            saleview::sheetProperties(saleOf(obj(R"({"id":"s2","items":[{"quantity":1}]})")), true);
        // A sale with almost no fields still gives a sheet: the number after "№" and the product's
        // name are simply left blank, while the customer's key is left out altogether.
        QCOMPARE(bare.value("header").toString(), "Chek №");
        QVERIFY(!bare.value("hasSeller").toBool());
        QVERIFY(!bare.contains("customerName"));
        QCOMPARE(bare.value("lines").toList().first().toMap().value("title").toString(), "1. ");
        // An empty seller name still counts as a seller; only a sale without the field has none.
        // The sheet then needs a letter to show for it, which sheetOnScreen() checks.
        QVERIFY(
            saleview::sheetProperties(saleOf(obj(R"({"sellerName":""})")), true).value("hasSeller").toBool());

        // An unknown code is shown as it came, and a sale without a payment type is labelled
        // "Naqd". The null value in the list stands for a missing key: it becomes an empty object
        // below, not a key holding null.
        for (const auto &[code, label] : QList<std::pair<QJsonValue, QString>>{
                 {"MIXED", "Aralash"}, {"FOO", "FOO"}, {QJsonValue(), "Naqd"}, {"QR", "QR / Click"}}) {
            const QJsonObject s = code.isNull() ? QJsonObject() : QJsonObject{{"paymentType", code}};
            QCOMPARE(saleview::sheetProperties(saleOf(s), true).value("paymentLabel").toString(), label);
        }
    }

    void organisationAndHistory()
    {
        const auto entities = [](const char *json) {
            return records::listOf<LegalEntity>(QJsonDocument::fromJson(json).array());
        };
        // The entity marked as main wins over an earlier one; with no mark the first is taken. An
        // empty list and an empty name both end as an empty text.
        QCOMPARE(saleview::organisationName(entities(R"([{"name":"A"},{"name":"B","isMain":true}])")), "B");
        QCOMPARE(saleview::organisationName(entities(R"([{"name":"A"},{"name":"B"}])")), "A");
        QCOMPARE(saleview::organisationName(entities(R"([{"name":""}])")), "");
        QCOMPARE(saleview::organisationName(entities("[]")), "");
        // One entity that is not an object: none is named rather than a wrong one.
        QCOMPARE(saleview::organisationName(entities(R"([{"name":"A"},7])")), "");

        // The parsed entry is dereferenced without a check, so the JSON given here must be an
        // object that SaleAuditEntry accepts.
        const auto audit = [](const QJsonObject &o) {
            return saleview::auditEntry(*SaleAuditEntry::fromJson(o));
        };
        // An action without a label of its own shows its code, with the muted tone and the general
        // icon. A missing user becomes a dash, and a missing time adds nothing after it.
        const QVariantMap move = audit(obj(R"({"action":"MOVE","details":""})"));
        QCOMPARE(move.value("text").toString(), "MOVE · —");
        QCOMPARE(move.value("tone").toString(), "muted");
        QCOMPARE(move.value("icon").toString(), "history");
        QCOMPARE(move.value("details").toString(), "");
        // A known action gets its label and tone. The time is sent as 07:30 UTC and expected as
        // 12:30, five hours ahead.
        const QVariantMap created = audit(obj(
            R"({"action":"CREATE","userName":"Ali","createdAt":"2024-05-10T07:30:00Z","details":"Jami"})"));
        QCOMPARE(created.value("text").toString(), "Yaratildi · Ali · 10.05.2024 12:30:00");
        QCOMPARE(created.value("tone").toString(), "success");
        // An action that is not a text reads as empty rather than as "7", and the entry is still
        // made.
        QCOMPARE(audit(obj(R"({"action":7})")).value("text").toString(), " · —");
    }

    void receipt_data()
    {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<QList<double>>("figures"); // subtotal, discount, cashback, total, paid, change
        // Both the discount and the cashback come off: 100 000 - 5 000 - 10 000 = 85 000. The
        // customer gave 90 000, so the change is 5 000.
        QTest::newRow("cashback and change")
            << obj(R"({"total":100000,"discountAmount":5000,"cashbackSpent":10000,"paid":90000})")
            << QList<double>{100000, 5000, 10000, 85000, 90000, 5000};
        // A missing or null "paid" means paid exactly, so it takes the total after the discount,
        // 49 000 here, and leaves no change. A real 0, as in the last row, is kept as 0.
        QTest::newRow("no paid") << obj(R"({"total":50000,"discountAmount":1000})")
                                 << QList<double>{50000, 1000, 0, 49000, 49000, 0};
        QTest::newRow("null paid") << obj(R"({"total":50000,"paid":null})")
                                   << QList<double>{50000, 0, 0, 50000, 50000, 0};
        QTest::newRow("discount over total") << obj(R"({"total":1000,"discountAmount":5000,"paid":0})")
                                             << QList<double>{1000, 5000, 0, 0, 0, 0};
    }
    void receipt()
    {
        QFETCH(QJsonObject, sale);
        QFETCH(QList<double>, figures);
        const ReceiptData r = saleview::toReceipt(saleOf(sale), "Nuqta", "Kassir");
        QCOMPARE((QList<double>{r.subtotal, r.discount, r.cashback, r.total, r.paid, r.change}), figures);
        QCOMPARE(r.pointName, "Nuqta");
        QCOMPARE(r.sellerName, "Kassir");
        QCOMPARE(r.paymentLabel, "Naqd");
        // Missing optional fields must stay without a value, not become 0 or an empty text.
        QVERIFY(!r.number && !r.customerName && !r.fiscalSign);
    }

    void receiptFields()
    {
        // The sale keeps its own point and seller here, so the names passed to toReceipt() as
        // fallbacks must lose. The number 12.9 loses its fraction and becomes 12.
        QJsonObject s = saleJson();
        s.insert("number", 12.9);
        s.insert("paymentType", "QR");
        s.insert("fiscalSign", "FS-1");
        s.insert("fiscalReceiptSeq", "77");
        const ReceiptData r = saleview::toReceipt(saleOf(s), "Boshqa", "Boshqa");
        QCOMPARE(r.number, std::optional<int>(12));
        QCOMPARE(r.pointName, "Chilonzor");
        QCOMPARE(r.sellerName, "aziz");
        QCOMPARE(r.paymentLabel, "QR / Click");
        QCOMPARE(r.customerPhone, std::optional<QString>("+998901112233"));
        QCOMPARE(r.fiscalSign, std::optional<QString>("FS-1"));
        QCOMPARE(r.items.size(), 3);
        QCOMPARE(r.items.at(2).quantity, 2.5);
        QCOMPARE(r.date, QDateTime::fromString("2024-05-10T07:30:00.000Z", Qt::ISODateWithMs));

        // Fallbacks come from the selected point and the signed-in user.
        TestContext t;
        signIn(t, "CASHIER", "Dilnoza");
        selectPoint(t, false);
        SaleActions actions(t.ctx());
        const ReceiptData bare = actions.toReceipt(saleOf(obj(R"({"id":"s1"})")));
        QCOMPARE(bare.pointName, "Chilonzor");
        QCOMPARE(bare.sellerName, "Dilnoza");
    }

    // The customer's rows of the receipt come from the sale's counterparty;
    // one without a name prints no "Mijoz" row rather than an empty one.
    void receiptCustomer_data()
    {
        QTest::addColumn<QJsonValue>("counterparty");
        QTest::addColumn<QString>("name"); // "" for none
        QTest::addColumn<QString>("phone");
        QTest::newRow("name and phone")
            << QJsonValue(obj(R"({"id":"c1","name":"Ali","phone":"+998901112233"})")) << "Ali"
            << "+998901112233";
        QTest::newRow("no name") << QJsonValue(obj(R"({"id":"c1","phone":"+998901112233"})")) << ""
                                 << "+998901112233";
        QTest::newRow("empty name") << QJsonValue(obj(R"({"id":"c1","name":""})")) << ""
                                    << "";
        QTest::newRow("name of another kind") << QJsonValue(obj(R"({"id":"c1","name":7})")) << ""
                                              << "";
        QTest::newRow("no counterparty") << QJsonValue() << ""
                                         << "";
    }
    void receiptCustomer()
    {
        QFETCH(QJsonValue, counterparty);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QJsonObject json = saleJson();
        // The fixture's own customer is removed first; otherwise the row without a counterparty
        // would test that customer instead.
        json.remove("counterparty");
        if (!counterparty.isUndefined() && !counterparty.isNull())
            json.insert("counterparty", counterparty);
        const ReceiptData r = saleview::toReceipt(saleOf(json), "Nuqta", "Kassir");
        QCOMPARE(r.customerName, name.isEmpty() ? std::nullopt : std::optional<QString>(name));
        // Lays the receipt out as it would be printed and gathers the drawn texts of all pages.
        // The checks below look for a whole text, so a label must be drawn as an item of its own
        // to be found.
        QStringList printed;
        for (const print::DrawPage &page : print::buildReceipt(r, "80").pages)
            for (const print::DrawItem &item : page.items)
                if (item.kind == print::DrawItem::Text)
                    printed << item.text;
        QCOMPARE(printed.contains("Mijoz"), !name.isEmpty());
        if (!name.isEmpty())
            QVERIFY(printed.contains(name));
        QCOMPARE(printed.contains("Telefon"), !phone.isEmpty());
    }

    void returnSteps()
    {
        ReturnLines lines(sale());
        // Watches the rows model for the rest of the test and reports a broken model rule, such as
        // a wrong row signal, as a test failure.
        QAbstractItemModelTester tester(lines.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(lines.lines().size(), 3);
        QCOMPARE(lines.totalText(), "Jami: " + som("65 000"));
        QStringList seen;
        // A step is one whole unit, cut off at both ends. From 2.5 it goes down 1.5, 0.5, 0 and
        // stays at 0; going up it passes 1 and 2, then stops at the 2.5 that was sold.
        for (int i = 0; i < 3; ++i) {
            lines.minus(2);
            seen << lines.lines().at(2).retText();
        }
        lines.minus(2);
        seen << lines.lines().at(2).retText();
        for (int i = 0; i < 4; ++i) {
            lines.plus(2);
            seen << lines.lines().at(2).retText();
        }
        QCOMPARE(seen, (QStringList{"1.5", "0.5", "0", "0", "1", "2", "2.5", "2.5"}));
        // The row gives the price of one unit first, then the price times the quantity to return.
        QCOMPARE(lines.lines().at(2).amountText(), "12" + nb + "000 so'm · Jami: " + som("30 000"));

        // Three steps take the first line from 3 to 0. It keeps its row but is left out of the
        // request, and remove(1) takes the second line away, so only p3 is sent.
        lines.minus(0);
        lines.minus(0);
        lines.minus(0);
        lines.remove(1);
        lines.remove(7); // out of range: nothing
        QCOMPARE(DocItemInput::body(lines.requestItems()).toJson(),
                 QByteArray(R"([{"productId":"p3","quantity":2.5,"price":12000.0}])"));
        // After the earlier removal p3 has moved up to index 1. What remains is the first line at
        // 0, so there is nothing to send.
        lines.remove(1);
        QVERIFY(lines.requestItems().isEmpty());
    }

    void openFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("404") << FakeReply::json(404, obj(R"({"error":"Sotuv topilmadi"})"));
        QTest::newRow("no data") << FakeReply::json(obj(R"({"ok":true})"));
        QTest::newRow("data not an object") << FakeReply::json(obj(R"({"data":[1]})"));
        // Never shown half-read: a line that is not an object makes the sale unreadable.
        QTest::newRow("a line not an object")
            << FakeReply::json(obj(R"({"data":{"id":"s1","items":[{"name":"Non","quantity":1},"Sut"]}})"));
        QTest::newRow("not JSON") << FakeReply::text(200, "<html>");
        QTest::newRow("500") << FakeReply::empty(500);
        QTest::newRow("dropped") << FakeReply::drop();
    }
    void openFailures()
    {
        QFETCH(FakeReply, reply);
        TestContext t;
        Snacks snacks(t);
        t.server.on("GET", "/api/retail-sales/s1", reply);
        SaleActions actions(t.ctx());
        // The callback is for a changed sale, and failing to open one changes nothing, so calling
        // it fails the test.
        auto opening = actions.openById("s1", true, [] { QFAIL("no change"); });
        // The loading dialog is on top before the reply is awaited. Once the action ends it must
        // be gone again, leaving the one route at the bottom, whatever went wrong.
        QCOMPARE(topFile(t), "SaleLoadingDialog.qml");
        await(std::move(opening));
        QCOMPARE(routeUrls(t).size(), 1);
        QCOMPARE(snacks.texts, QStringList{"Tafsilotni yuklab bo'lmadi"});
    }

    void openShowsTheSheet()
    {
        TestContext t;
        t.server.on("GET", "/api/retail-sales/s1", FakeReply::json(QJsonObject{{"data", saleJson()}}));
        SaleActions actions(t.ctx());
        await(actions.openById("s1", false));
        QCOMPARE(topFile(t), "SaleSheet.qml");
        const QVariantMap p = t->get<Navigator>().routes().last().properties;
        QCOMPARE(p.value("header").toString(), "Chek №7");
        QCOMPARE(p.value("canEdit").toBool(), false);
        QVERIFY(actions.sheetOpen());
        t->get<Navigator>().pop();
        // The actions learn that the sheet was closed a little after the pop, so this is waited
        // for and not checked at once.
        QTRY_VERIFY(!actions.sheetOpen());
    }

    // The sheet as shown: no changing buttons without the right, the
    // seller's initial, the debt row, the organisation and the history.
    void sheetOnScreen()
    {
        TestContext t;
        t.server.on("GET", "/api/legal-entities",
                    FakeReply::json(obj(R"({"data":[{"name":"A"},{"name":"B","isMain":true}]})")));
        t.server.on("GET", "/api/audit",
                    FakeReply::json(obj(R"({"data":[{"action":"MOVE"},{"action":"RETURN","userName":"Ali",
                                                      "createdAt":"2024-05-10T07:30:00Z","details":"2 ta"}]})")));
        SaleActions actions(t.ctx());
        // Without the discount the amount due is the sale's total of 100 000, so 40 000 paid
        // leaves the 60 000 expected below. The figure does not come from the lines, which add up
        // to 65 000.
        QJsonObject debt = saleJson();
        debt.insert("paid", 40000);
        debt.remove("discountAmount");
        QVariantMap properties = saleview::sheetProperties(saleOf(debt), false);
        properties.insert("actions", QVariant::fromValue<QObject *>(&actions));
        // Declared after the actions and the context so that it is destroyed before them; the
        // sheet holds a plain pointer to the actions.
        QmlHarness qml;
        QQuickItem *sheet = showRoute(qml, "SaleSheet.qml", properties);
        QVERIFY(sheet);
        // The organisation and the history come from the server after the sheet is already up, so
        // both rows are waited for.
        QTRY_VERIFY(shown(qml, "organisationRow"));
        QTRY_COMPARE(qml.find("historySection")->isVisible(), true);
        QVERIFY(shown(qml, "printButton"));
        for (const char *name : {"returnButton", "editButton", "voidButton"})
            QVERIFY2(!shown(qml, name), name);
        QCOMPARE(findItem(qml.find("sellerAvatar"), "avatarLetter")->property("text").toString(), "A");
        QCOMPARE(qml.find("paidChipText")->property("text").toString(), "Qarz: 60" + nb + "000");
        QVERIFY(shown(qml, "total_Qarz"));
        QVERIFY(!shown(qml, "total_Chegirma"));
        // The entries must appear in the order of the server's reply. The first has neither user
        // nor time and ends in a dash.
        QStringList history;
        collectTexts(sheet, "historyText", history);
        QCOMPARE(history, (QStringList{"MOVE · —", "Qaytarma · Ali · 10.05.2024 12:30:00"}));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());

        // The seller's name is present but empty, so the avatar falls back to "?". This sheet is
        // made without the "actions" property and must still show its buttons and chip.
        properties = saleview::sheetProperties(saleOf(with(saleJson(), "sellerName", "")), true);
        QmlHarness again;
        QVERIFY(showRoute(again, "SaleSheet.qml", properties));
        QVERIFY(shown(again, "voidButton"));
        QCOMPARE(findItem(again.find("sellerAvatar"), "avatarLetter")->property("text").toString(), "?");
        QCOMPARE(again.find("paidChipText")->property("text").toString(), "To'langan");
        QTRY_VERIFY(networkIdle(t));
    }

    void returnSheetOnScreen()
    {
        TestContext t;
        ReturnLines lines(sale());
        QmlHarness qml;
        QVERIFY(showRoute(qml, "ReturnSheet.qml", {{"lines", QVariant::fromValue<QObject *>(&lines)}}));
        QTRY_VERIFY(qml.find("returnRow2"));
        // Lines start at the full quantity sold, so at first they can only go down.
        QVERIFY(!findItem(qml.find("returnRow0"), "plusButton")->isEnabled());
        QVERIFY(findItem(qml.find("returnRow0"), "minusButton")->isEnabled());
        QCOMPARE(qml.find("returnTotal")->property("text").toString(), "Jami: " + som("65 000"));
        // One unit of the first line costs 10 000, so the total falls from 65 000 to 55 000, and
        // there is now room to step up again.
        qml.click(findItem(qml.find("returnRow0"), "minusButton"));
        QTRY_COMPARE(qml.find("returnTotal")->property("text").toString(), "Jami: " + som("55 000"));
        QVERIFY(findItem(qml.find("returnRow0"), "plusButton")->isEnabled());
        QVERIFY(!shown(qml, "returnEmpty"));
        // The rows move up after a removal, so index 0 empties the list in three calls.
        lines.remove(0);
        lines.remove(0);
        lines.remove(0);
        QTRY_VERIFY(shown(qml, "returnEmpty"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The history and a sale's sheet against the demo back office, in the
    // window, light and dark; DORVEXA_SCREENSHOTS keeps the pictures.
    void demoScreens_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void demoScreens()
    {
        QFETCH(QString, theme);
        DemoFixture d;
        QVERIFY(await(d.app->get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        await(d.app->get<SettingsController>().setTheme(theme));
        {
            // The inner block destroys the window while the demo application it shows still
            // exists.
            AppWindow w;
            QVERIFY(w.window);
            QTRY_VERIFY_WITH_TIMEOUT(w.find("dorvexaShell"), DemoFixture::kWaitMs);
            Navigator &navigator = d.app->get<Navigator>();
            navigator.push(QUrl("qrc:/qt/qml/Dorvexa/Sales/SalesHistoryScreen.qml"));
            QTRY_VERIFY(w.find("salesHistoryScreen"));
            auto *state =
                w.find("salesHistoryScreen")->property("screenState").value<SalesHistoryScreenState *>();
            // The property converts to a null pointer if it holds another type, so this is checked
            // before the state is used.
            QVERIFY(state);
            // The list loads 50 sales at a time. A full first page with hasMore() set shows that
            // the demo data reaches beyond it.
            QTRY_VERIFY_WITH_TIMEOUT(!state->loading() && state->pointsLoaded() &&
                                         state->saleRows().count() == 50,
                                     DemoFixture::kWaitMs);
            QVERIFY(state->hasMore());
            QTRY_VERIFY(w.find("pointChips"));
            state->choosePoint(state->points().first().toMap().value("id").toString());
            const QDate today = QDate::currentDate();
            // Runs from midnight seven days ago to the last second of today, so today's sales are
            // included. The summary is waited for once both a point and a range are set.
            state->setRange(QDateTime(today.addDays(-7), QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)));
            QTRY_VERIFY_WITH_TIMEOUT(state->hasSummary() && !state->loading(), DemoFixture::kWaitMs);
            QVERIFY(w.find("rangeStrip"));
            QVERIFY(w.find("summaryBar"));
            saveScreenshot(w.window, "sales-history-" + theme);

            state->open(0);
            QTRY_VERIFY_WITH_TIMEOUT(w.find("saleSheet"), DemoFixture::kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(w.find("historySection") && w.find("organisationRow"),
                                     DemoFixture::kWaitMs);
            saveScreenshot(w.window, "sale-sheet-" + theme);
            // The selected point has an open shift: the return sheet opens.
            QTRY_VERIFY(d.app->get<PosSessionController>().session().hasShift());
            QVERIFY(w.clickNamed("returnButton"));
            QTRY_VERIFY_WITH_TIMEOUT(w.find("returnSheet"), DemoFixture::kWaitMs);
            QTRY_VERIFY(w.find("returnRow0"));
            saveScreenshot(w.window, "return-sheet-" + theme);
            QVERIFY(w.clickNamed("returnCancel"));
            // Cancelling closes only the return sheet; the sale's sheet below it must still be
            // there.
            QTRY_VERIFY(!w.find("returnSheet"));
            QVERIFY(w.find("saleSheet"));
            // Keeps the messages that do not mention QQuickImage; any one left fails the test and
            // is printed.
            const QStringList shown = w.warnings.messages.filter(QRegularExpression("^(?!.*QQuickImage)"));
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        }
    }
};

} // namespace test_sale_sheet

using test_sale_sheet::TestSaleSheet;
// The macro writes main() and takes the bare class name, hence the using line above. The class is
// declared in a .cpp file, so the moc output has to be included here.
QTEST_MAIN(TestSaleSheet)
#include "test_sale_sheet.moc"
