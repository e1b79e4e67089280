/*
 * Tests the country and supplier pickers, first as plain state objects and then as the product
 * form uses them through the Navigator. Both pickers share one pattern: a query narrows the rows,
 * move shifts a highlight that stays within them, and enter or choose emits chosen with the
 * answer. Countries come from a built-in table, while suppliers are searched on the fake server,
 * so those tests need a TestContext before the sheet and must wait for answers.
 */
#include "features/products/country_table.h"
#include "features/products/product_sheets.h"
#include "product_form_fixture.h"

#include <QSignalSpy>

using namespace productform_test;

namespace {
// Reads the rows as CountryRow. A row of another type would convert to a default value and show up
// as an empty name.
QStringList names(RecordListModelBase *rows)
{
    QStringList out;
    for (int i = 0; i < rows->count(); ++i)
        out << rows->get(i).value<CountryRow>().name;
    return out;
}

QStringList customerNames(const SupplierSheetState &sheet)
{
    QStringList out;
    for (const Customer &c : sheet.results())
        out << c.name;
    return out;
}

// Builds a server answer from names alone: "Vali" becomes a supplier with the id "cp-Vali",
// wrapped in the data key the sheet reads.
QJsonObject partners(const QStringList &names)
{
    QJsonArray list;
    for (const QString &n : names)
        list.append(QJsonObject{{"id", "cp-" + n}, {"name", n}, {"type", "SUPPLIER"}});
    return QJsonObject{{"data", list}};
}

// Goes through the steps QML takes when it creates an object. The container is set first because
// the sheet needs it for its search, so a test must create its TestContext before calling this.
std::unique_ptr<SupplierSheetState> openSupplierSheet()
{
    auto sheet = std::make_unique<SupplierSheetState>();
    // Pure logic checks make it without any container.
    if (AppContext *c = dorvexa::testing::container())
        (*sheet).setContainer(*c);
    sheet->classBegin();
    sheet->componentComplete();
    return sheet;
}
} // namespace

class TestProductSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countryTable()
    {
        const auto &table = productform::countryTable();
        // The size and both ends are pinned, so a row lost or a changed order at either end shows
        // up here.
        QCOMPARE(table.size(), 74);
        QCOMPARE(table.first().code, QStringLiteral("UZ"));
        QCOMPARE(table.last().code, QStringLiteral("SI"));
        QCOMPARE(productform::countryName(QString()), QString());
        QCOMPARE(productform::countryName(QStringLiteral("KP")), QStringLiteral("Shimoliy Koreya"));
        // A code that is not in the table comes back as it is, so an unfamiliar stored country
        // still shows something.
        QCOMPARE(productform::countryName(QStringLiteral("XX")), QStringLiteral("XX"));
    }

    void countryFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // The query is matched against the code as well as the name, ignoring case. Germaniya has
        // no "de" in it and is found by its code DE; the other two contain the letters.
        QTest::newRow("de") << "de" << QStringList{"Germaniya", "Niderlandiya", "Bangladesh"};
        QTest::newRow("kor") << "kor" << QStringList{"Janubiy Koreya", "Shimoliy Koreya"};
        // O'zbekiston is found by its code UZ, as the apostrophe keeps the name from matching;
        // Gruziya is found by its name.
        QTest::newRow("uz") << "uz" << QStringList{"O'zbekiston", "Gruziya"};
        QTest::newRow("blanks around") << " Xit " << QStringList{"Xitoy"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void countryFilter()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        CountrySheetState sheet;
        // Pure logic checks make it without any container.
        if (AppContext *c = dorvexa::testing::container())
            (sheet).setContainer(*c);
        QSignalSpy chosen(&sheet, &PickerSheetState::chosen);
        // The highlight is moved off the first row beforehand, so that the 0 expected after the
        // query proves a reset.
        sheet.move(1);
        sheet.setQuery(query);
        QCOMPARE(names(sheet.rows()), expected);
        QCOMPARE(sheet.highlight(), 0);
        if (expected.isEmpty()) {
            sheet.move(1);
            QCOMPARE(sheet.highlight(), 0);
            QVERIFY(!sheet.enter()); // the key passes on
            QCOMPARE(chosen.size(), 0);
        } else {
            QVERIFY(sheet.enter());
            QCOMPARE(chosen.size(), 1);
            // The signal carries the country code, so it is turned back into a name to compare
            // with the row.
            QCOMPARE(productform::countryName(chosen.first().first().toString()), expected.first());
        }
    }

    void countryKeys()
    {
        CountrySheetState sheet;
        // Pure logic checks make it without any container.
        if (AppContext *c = dorvexa::testing::container())
            (sheet).setContainer(*c);
        QSignalSpy chosen(&sheet, &PickerSheetState::chosen);
        QVERIFY(sheet.enter());
        // takeFirst also empties the spy, so the next look at it sees only a later choice.
        QCOMPARE(chosen.takeFirst().first(), QVariant(QStringLiteral("UZ")));
        sheet.move(-1);
        QCOMPARE(sheet.highlight(), 0);
        // A view of four rows at the top: the fifth row scrolls it by one row.
        for (int i = 0; i < 3; ++i)
            sheet.move(1);
        // The highlight is on row 3, which covers 144 to 192 and just fits a view of 192. The
        // answer -1 means no scrolling is needed.
        QCOMPARE(sheet.scrollTarget(0, 4 * 48, 74 * 48), -1.0);
        sheet.move(1);
        // Row 4 ends at 240, so the view must start at 240 - 192 = 48 to show it whole.
        QCOMPARE(sheet.scrollTarget(0, 4 * 48, 74 * 48), 48.0);
        // Scrolled past the row: back to its top.
        QCOMPARE(sheet.scrollTarget(300, 4 * 48, 74 * 48), 4 * 48.0);
        sheet.setQuery(QStringLiteral("kor"));
        // Two rows match "kor", so a jump of five stops at the last one, index 1.
        sheet.move(5);
        QCOMPARE(sheet.highlight(), 1);
        QVERIFY(sheet.enter());
        QCOMPARE(chosen.takeFirst().first(), QVariant(QStringLiteral("KP")));
        // The entry for no country emits an empty code. That is an answer and differs from closing
        // the sheet without one.
        sheet.choose(-1); // "— Tanlanmagan —"
        QCOMPARE(chosen.takeFirst().first(), QVariant(QString()));
    }

    // The form takes a sheet's answer only when it closed with one.
    void formTakesSheetResults()
    {
        TestContext t;
        serveReferences(t);
        auto form = openForm();
        Navigator &nav = t->get<Navigator>();
        QCOMPARE(form->countryText(), QString());

        form->pickCountry();
        QCOMPARE(nav.routes().last().url, ProductSheets::countrySheet());
        QCOMPARE(nav.routes().last().kind, Navigator::Sheet);
        nav.pop(QStringLiteral("KR"));
        // The result reaches the form through the event loop after the pop, so the test waits for
        // it.
        QTRY_COMPARE(form->countryText(), QStringLiteral("Janubiy Koreya"));
        form->pickCountry();
        nav.pop(); // dismissed
        QCOMPARE(form->countryCode(), QStringLiteral("KR"));
        form->pickCountry();
        // An empty string clears the country, while the pop without a value above left KR in
        // place.
        nav.pop(QStringLiteral(""));
        QTRY_COMPARE(form->countryCode(), QString());

        form->pickSupplier();
        QCOMPARE(nav.routes().last().url, ProductSheets::supplierSheet());
        Customer ali;
        ali.id = QStringLiteral("cp1");
        ali.name = QStringLiteral("Ali");
        // The supplier sheet answers with a whole Customer and not with an id, so the form can
        // show the name without asking the server.
        nav.pop(QVariant::fromValue(ali));
        QTRY_COMPARE(form->supplierName(), QStringLiteral("Ali"));
        form->pickSupplier();
        nav.pop();
        QCOMPARE(form->supplierName(), QStringLiteral("Ali"));
    }

    void supplierCreate_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("snack"); // empty: the sheet closed with the new supplier
        QTest::newRow("created, no phone")
            << "  " << FakeReply::json(201, obj(R"({"data":{"id":"cp9","name":"Ali","type":"SUPPLIER"}})"))
            << obj(R"({"name":"Ali","type":"SUPPLIER"})") << "";
        QTest::newRow("created with a phone")
            << " +998 90 " << FakeReply::json(201, obj(R"({"data":{"id":"cp9","name":"Ali"}})"))
            << obj(R"({"name":"Ali","type":"SUPPLIER","phone":"+998 90"})") << "";
        // A bare +998 is what the phone field starts with, so it counts as no phone and the key is
        // left out.
        QTest::newRow("only the field's +998")
            << "+998 " << FakeReply::json(201, obj(R"({"data":{"id":"cp9","name":"Ali"}})"))
            << obj(R"({"name":"Ali","type":"SUPPLIER"})") << "";
        // The 400 brings no error text, so the sheet must show its own message.
        QTest::newRow("refused without text") << "" << FakeReply::json(400, obj("{}"))
                                              << obj(R"({"name":"Ali","type":"SUPPLIER"})") << "Saqlanmadi";
    }
    void supplierCreate()
    {
        QFETCH(QString, phone);
        QFETCH(FakeReply, reply);
        QFETCH(QJsonObject, body);
        QFETCH(QString, snack);
        TestContext t;
        t.server.on("GET", "/api/counterparties", FakeReply::json(partners({"Vali"})));
        t.server.on("POST", "/api/counterparties", reply);
        SnackLog snacks(t);
        Navigator &nav = t->get<Navigator>();
        auto sheet = openSupplierSheet();
        QSignalSpy chosen(sheet.get(), &PickerSheetState::chosen);
        // The opening search has to finish first, so that the single request checked below is
        // surely the one with an empty query.
        QTRY_COMPARE(customerNames(*sheet), QStringList{"Vali"});
        const auto opened = t.server.requestsTo("GET", "/api/counterparties");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().queryValue("q"), QString());
        QCOMPARE(opened.first().queryValue("lite"), QStringLiteral("1"));

        sheet->setQuery(QStringLiteral("  Ali  "));
        // loading has to be true from setQuery on; otherwise this wait would end at once and the
        // next check would read the opening request.
        QTRY_VERIFY(!sheet->loading());
        QCOMPARE(t.server.requestsTo("GET", "/api/counterparties").last().queryValue("q"),
                 QStringLiteral("  Ali  "));
        sheet->create();
        QCOMPARE(nav.routes().last().url, ProductSheets::newSupplierDialog());
        // The search text goes to the server with its blanks, but the name offered in the dialog
        // is trimmed.
        QCOMPARE(nav.routes().last().properties.value("name"), QVariant(QStringLiteral("Ali")));
        // Stands for pressing save in the dialog. The name has blanks again, so the body shows
        // that it is trimmed once more before sending.
        nav.pop(QVariantMap{{"name", " Ali "}, {"phone", phone}});
        QTRY_COMPARE(t.server.requestsTo("POST", "/api/counterparties").size(), 1);
        QCOMPARE(lastJson(t, "POST", "/api/counterparties"), body);
        if (snack.isEmpty()) {
            QTRY_COMPARE(chosen.size(), 1);
            const auto created = Customer::fromVariant(chosen.first().first());
            // fromVariant can come back without a customer, so this is checked before the value is
            // used.
            QVERIFY(created);
            QCOMPARE(created->name, QStringLiteral("Ali"));
        } else {
            QTRY_COMPARE(snacks.texts, QStringList{snack});
            QCOMPARE(chosen.size(), 0);
        }
    }

    void supplierCreateCancelled()
    {
        TestContext t;
        t.server.on("GET", "/api/counterparties", FakeReply::json(partners({})));
        Navigator &nav = t->get<Navigator>();
        auto sheet = openSupplierSheet();
        QTRY_VERIFY(!sheet->loading());
        sheet->create();
        nav.pop(false); // "Bekor"
        sheet->create();
        // A map is returned here, so the dialog was confirmed, but a blank name still must not
        // create a supplier.
        nav.pop(QVariantMap{{"name", "  "}, {"phone", "90"}}); // "Saqlash" with no name
        QCOMPARE(nav.depth(), 1);
        QVERIFY(t.server.requestsTo("POST", "/api/counterparties").isEmpty());
    }

    // As other areas open it: suppliers only, searched first for the text
    // it was given, the highlight held within the rows.
    void supplierSheetOptions()
    {
        TestContext t;
        // The fake server ignores the query and returns a customer too, so leaving out Xaridor is
        // the sheet's own work.
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(R"({"data":[
            {"id":"c1","name":"Xaridor","type":"CUSTOMER"},{"id":"s1","name":"Ali","type":"SUPPLIER"},
            {"id":"s2","name":"Vali","type":"SUPPLIER","balance":-1500}]})")));
        auto sheet = std::make_unique<SupplierSheetState>();
        // Pure logic checks make it without any container.
        if (AppContext *c = dorvexa::testing::container())
            (*sheet).setContainer(*c);
        sheet->classBegin();
        // Options are set between classBegin and componentComplete, as QML does. The first search
        // then already uses them, which the single request with "a" confirms; set later, they
        // would miss it.
        sheet->setSuppliersOnly(true);
        sheet->setInitialQuery(QStringLiteral("a"));
        sheet->componentComplete();
        QSignalSpy chosen(sheet.get(), &PickerSheetState::chosen);
        QTRY_COMPARE(customerNames(*sheet), (QStringList{"Ali", "Vali"}));
        const auto asked = t.server.requestsTo("GET", "/api/counterparties");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().queryValue("q"), QStringLiteral("a"));
        QCOMPARE(sheet->highlight(), 0);
        sheet->move(-1);
        QCOMPARE(sheet->highlight(), 0);
        sheet->move(1);
        // The second step down has no row to go to and must leave the highlight on the last of the
        // two.
        sheet->move(1);
        QCOMPARE(sheet->highlight(), 1);
        QVERIFY(sheet->enter());
        QCOMPARE(Customer::fromVariant(chosen.first().first())->balance, -1500.0);
    }

    // The rows are 60 px high: in a view of four rows, the highlight moving
    // to the fifth scrolls the list by one row.
    void supplierSheetScrollsByRows()
    {
        TestContext t;
        t.server.on("GET", "/api/counterparties", FakeReply::json(partners({"A", "B", "C", "D", "E"})));
        auto sheet = openSupplierSheet();
        QTRY_COMPARE(customerNames(*sheet).size(), 5);
        for (int i = 0; i < 3; ++i)
            sheet->move(1);
        // Row 3 covers 180 to 240 and just fits. Row 4 ends at 300, so the next target is 300 -
        // 240 = 60.
        QCOMPARE(sheet->scrollTarget(0, 4 * 60, 1000), -1.0);
        sheet->move(1);
        QCOMPARE(sheet->scrollTarget(0, 4 * 60, 1000), 60.0);
        // Scrolled past the row: back to its top.
        QCOMPARE(sheet->scrollTarget(280, 4 * 60, 1000), 4 * 60.0);
    }

    // Only the answer to the newest search is shown, and Enter waits for it.
    void supplierLatestAnswerWins()
    {
        TestContext t;
        // The reply is built from the query, so the names in the list tell which search they
        // belong to: "ab" gives "ab-1" and "ab-2".
        t.server.on("GET", "/api/counterparties", [](const RecordedRequest &r) {
            FakeReply reply = FakeReply::json(partners({r.queryValue("q") + "-1", r.queryValue("q") + "-2"}));
            if (r.queryValue("q") == QLatin1String("a"))
                reply.delayMs = 300; // the older query answers last
            return reply;
        });
        auto sheet = openSupplierSheet();
        QSignalSpy chosen(sheet.get(), &PickerSheetState::chosen);
        QTRY_COMPARE(customerNames(*sheet), (QStringList{"-1", "-2"}));
        sheet->move(1);
        // The task of the older search is kept, so the test can later wait for exactly that
        // answer.
        auto older = sheet->searchTask(QStringLiteral("a"));
        QVERIFY(sheet->loading());
        QVERIFY(!sheet->enter()); // a newer search runs: nothing is picked
        sheet->setQuery(QStringLiteral("ab"));
        QTRY_COMPARE(customerNames(*sheet), (QStringList{"ab-1", "ab-2"}));
        // The highlight stood on row 1 before, and new results must bring it back to the first
        // row.
        QCOMPARE(sheet->highlight(), 0);
        // Without this wait the test could end before the delayed answer came and would prove
        // nothing about ignoring it.
        await(std::move(older)); // the late answer to "a" has come
        QCOMPARE(customerNames(*sheet), (QStringList{"ab-1", "ab-2"}));
        QVERIFY(!sheet->loading());
        sheet->move(1);
        sheet->move(1);
        QVERIFY(sheet->enter());
        QCOMPARE(Customer::fromVariant(chosen.first().first())->name, QStringLiteral("ab-2"));
    }
};

// QTEST_MAIN defines main(), so these tests build as a program of their own, apart from the form
// tests.
QTEST_MAIN(TestProductSheets)
#include "test_product_sheets.moc"
