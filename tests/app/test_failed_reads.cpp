/*
 * Loads app pages in a QML harness against a fake server, makes one GET answer with status 500,
 * then turns that answer good and presses the page's own retry button. Both tests are table
 * driven: a row names the QML to load, the path that fails and what has to show afterwards. The
 * first looks at drop-downs, where the error must stand in the box's place; the second looks at
 * lists, pages and a settings block. Both count on a later answer for the same path taking over
 * from an earlier one, and both end with an idle network and no QML warnings.
 */
#include "qml_harness.h"
#include "test_context.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// Every list the goods documents' headers offer, each read well.
void serveHeaderLists(TestContext &t)
{
    // Wraps an array written as JSON text in an object, so "[]" is served as {"data": []}. Text
    // that is not an array would be served as an empty list, because array() then gives an empty
    // array.
    const auto data = [](const char *json) {
        return FakeReply::json(QJsonObject{{"data", QJsonDocument::fromJson(json).array()}});
    };
    // This list, the currencies, the legal entities and the users hold two entries each. The
    // "offered" column further down counts on that, so adding an entry here changes the expected
    // numbers there.
    t.server.on("GET", "/api/warehouses",
                data(R"([{"id":"w1","name":"Markaziy"},{"id":"w2","name":"Filial"}])"));
    t.server.on("GET", "/api/currencies",
                data(R"([{"code":"UZS","rate":1,"isDefault":true},{"code":"USD","rate":12650}])"));
    t.server.on("GET", "/api/legal-entities",
                data(R"([{"id":"le1","name":"Baraka MChJ","isMain":true},{"id":"le2","name":"Filial"}])"));
    t.server.on("GET", "/api/users", data(R"([{"id":"u1","name":"Aziz"},{"id":"u2","name":"Malika"}])"));
    t.server.on("GET", "/api/receivings", data(R"([{"id":"r1","number":12}])"));
    t.server.on("GET", "/api/retail-sales", data("[]"));
    t.server.on("POST", "/api/assistant/scan-receiving",
                FakeReply::json(QJsonObject{{"data", QJsonObject{{"items", QJsonArray{}}}}}));
}
} // namespace

// A list or page whose read fails shows the kit's error with "Qayta urinish",
// never its empty text; retrying with the server answering shows the answer.
class FailedReadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A header's drop-down whose list could not be read shows that, with
    // "Qayta urinish", in its place: never an empty list to pick from. The
    // retry reads the list again and the drop-down offers it.
    void failedPickerReadIsNotAnEmptyList_data()
    {
        QTest::addColumn<QByteArray>("page");
        // The one GET that fails in this row. The other lists stay served, so the error seen
        // belongs to this read.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failed"); // the state view in the drop-down's place
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("offered"); // entries once read
        const QByteArray receiving = "import Dorvexa.Receiving\nReceivingScreen {}";
        // "<photo>" is a placeholder. The path is known only once the test has its own directory,
        // so the test fills it in just before loading the page.
        const QByteArray scan = "import Dorvexa.Receiving\nScanReceivingScreen { imagePaths: ['<photo>'] }";
        QTest::newRow("receiving: warehouses") << receiving << "/api/warehouses"
                                               << "warehouseFailed"
                                               << "warehouseBox"
                                               << "Omborlarni yuklab bo'lmadi" << 2;
        QTest::newRow("receiving: currencies") << receiving << "/api/currencies"
                                               << "currencyFailed"
                                               << "currencyBox"
                                               << "Valyutalarni yuklab bo'lmadi" << 2;
        QTest::newRow("receiving: legal entities") << receiving << "/api/legal-entities"
                                                   << "legalEntityFailed"
                                                   << "legalEntityBox"
                                                   << "Tashkilotlarni yuklab bo'lmadi" << 2;
        QTest::newRow("receiving: users") << receiving << "/api/users"
                                          << "acceptedByFailed"
                                          << "acceptedByBox"
                                          << "Xodimlarni yuklab bo'lmadi" << 2;
        QTest::newRow("scan receiving: warehouses") << scan << "/api/warehouses"
                                                    << "warehouseFailed"
                                                    << "warehouseBox"
                                                    << "Omborlarni yuklab bo'lmadi" << 2;
        QTest::newRow("scan receiving: currencies") << scan << "/api/currencies"
                                                    << "currencyFailed"
                                                    << "currencyBox"
                                                    << "Valyutalarni yuklab bo'lmadi" << 2;
        QTest::newRow("stock-in: warehouses")
            << QByteArray("import Dorvexa.StockOps\nOprixodScreen {}") << "/api/warehouses"
            << "warehouseFailed"
            << "warehouseBox"
            << "Omborlarni yuklab bo'lmadi" << 2;
        QTest::newRow("write-off: warehouses")
            << QByteArray("import Dorvexa.StockOps\nWriteoffScreen {}") << "/api/warehouses"
            << "warehouseFailed"
            << "warehouseBox"
            << "Omborlarni yuklab bo'lmadi" << 2;
        QTest::newRow("inventory: warehouses")
            << QByteArray("import Dorvexa.Inventory\nInventoryScreen {}") << "/api/warehouses"
            << "warehouseFailed"
            << "warehouseBox"
            << "Omborlarni yuklab bo'lmadi" << 2;
        // The box goes by a name of its own here, while the failed view has the same name as in
        // the other currency rows.
        QTest::newRow("supplier payment: currencies")
            << QByteArray("import Dorvexa.Receiving\nSupplierPaymentScreen {}") << "/api/currencies"
            << "currencyFailed"
            << "payCurrency"
            << "Valyutalarni yuklab bo'lmadi" << 2;
        QTest::newRow("product form: currencies")
            << QByteArray("import Dorvexa.Products\nProductCreateScreen {}") << "/api/currencies"
            << "currencyFailed"
            << "currencyBox"
            << "Valyutalarni yuklab bo'lmadi" << 2;
        QTest::newRow("sales drill-down: sellers")
            << QByteArray("import Dorvexa.Dashboard\nSalesDrillScreen {}") << "/api/users"
            << "sellersFailed"
            << "sellerFilter"
            << "Xodimlarni yuklab bo'lmadi" << 4; // after the two entries of its own
    }
    void failedPickerReadIsNotAnEmptyList()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, path);
        QFETCH(QString, failed);
        QFETCH(QString, box);
        QFETCH(QString, said);
        TestContext t;
        const QString photo = t.dir.filePath(QStringLiteral("nakladnoy.jpg"));
        // Written for each row, though it matters to the scan rows alone, whose page is given its
        // path. It is closed before the page loads, so the bytes are on disk by then.
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xff\xd8\xff picture");
        file.close();
        serveHeaderLists(t);
        // Has to come after serveHeaderLists(), which has just set a good answer for this same
        // path: the later one wins. The other way round the read would succeed and the failed view
        // would never show.
        t.server.on("GET", path, FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        // replace() edits the fetched copy of the row's text and returns it. A page without
        // "<photo>" is loaded as it stands.
        QVERIFY(qml.load(page.replace("<photo>", photo.toUtf8())));
        // The reply comes in through the event loop, so the view is waited for. Once it shows, the
        // checks after it can look at once.
        QTRY_VERIFY(qml.shows(failed));
        // The error text and the button are searched for inside this view, not in the whole
        // window: the receiving page has four drop-downs with a failed view each, and the texts
        // must belong to the right one.
        QQuickItem *view = qml.find(failed);
        QCOMPARE(findItem(view, "stateError")->property("text").toString(), said);
        QQuickItem *retry = findItem(view, "stateRetry");
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->property("text").toString(), QString("Qayta urinish"));
        QVERIFY(!qml.shows(box));

        // Taken after the failure has shown, so reads made while loading are left out and the
        // retry can be measured by itself.
        const int asked = t.server.count("GET", path);
        // Sets all the lists again, which puts a good answer over the 500 for this path whichever
        // list the row is about.
        serveHeaderLists(t);
        // Clicked once the layout has placed it.
        QVERIFY(nextFrame(&qml.window));
        qml.click(retry);
        QTRY_VERIFY(qml.shows(box));
        // One press means one read: a retry that asked twice, or that showed the box without
        // asking, fails here.
        QCOMPARE(t.server.count("GET", path), asked + 1);
        QVERIFY(!qml.shows(failed));
        // QTEST compares with the row's value in the named column. For the sellers' filter that is
        // 2 entries of its own + 2 users = 4; a warehouse box has just the 2 served.
        QTEST(qml.find(box)->property("count").toInt(), "offered");
        // Requests still under way are let finish first, so a warning caused by a late reply is
        // there to be seen by the next check.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // Each row holds a page, the path that fails and the reply given to the retry. Most replies
    // hold no rows on purpose: the empty text must be missing after the failure and present after
    // an answer that really is empty, which is the difference under test.
    void failedReadIsNotAnEmptyAnswer_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        // What shows once the answer came: an item, and its text when it is an empty text.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownText");

        // Shared by the pages that take a plain list. Pages that read another shape, such as the
        // notifications with "items" and "unread", bring their own reply.
        const QByteArray noRows = R"({"data":[]})";
        QTest::newRow("notifications")
            << QByteArray("import Dorvexa.Notifications\nNotificationsScreen {}") << "/api/notifications"
            << QByteArray(R"({"items":[],"unread":0})") << "notificationsEmpty"
            << "";
        QTest::newRow("devices") << QByteArray("import Dorvexa.Profile\nDevicesScreen {}") << "/api/devices"
                                 << noRows << "stateEmpty"
                                 << "Qurilmalar topilmadi";
        QTest::newRow("product movements")
            << QByteArray("import Dorvexa.Products\nProductMovementsScreen { productId: 'p1' }")
            << "/api/products/p1/movements" << noRows << "stateEmpty"
            << "Harakat tarixi yo'q";
        QTest::newRow("stock-document history")
            << QByteArray("import Dorvexa.Documents\nDocHistoryScreen { loader: 'inventories' }")
            << "/api/inventories" << noRows << "stateEmpty"
            << "Hujjatlar yo'q";
        QTest::newRow("tasks tab") << QByteArray("import Dorvexa.Tasks\nTasksScreen {}") << "/api/tasks"
                                   << noRows << "tasksEmpty"
                                   << "";
        QTest::newRow("document list")
            << QByteArray("import Dorvexa.Documents\nDocListScreen { kind: 'orders' }") << "/api/orders"
            << noRows << "stateEmpty"
            << "Hujjat topilmadi";
        QTest::newRow("sales history") << QByteArray("import Dorvexa.Sales\nSalesHistoryScreen {}")
                                       << "/api/retail-sales" << noRows << "stateEmpty"
                                       << "Chek topilmadi";
        QTest::newRow("report") << QByteArray(
                                       "import Dorvexa.Reports\nReportViewScreen { reportKey: 'cash' }")
                                << "/api/reports/cash" << QByteArray(R"({"columns":[],"rows":[]})")
                                << "stateEmpty"
                                << "Ma'lumot yo'q";
        QTest::newRow("customer picker") << QByteArray("import Dorvexa.Counterparties\nCustomerPicker {}")
                                         << "/api/counterparties" << noRows << "stateEmpty"
                                         << "Mijoz topilmadi";
        // The reply is a record, not a list, so there is no empty text to wait for. The name field
        // appearing is the sign that the read went well.
        QTest::newRow("own profile") << QByteArray("import Dorvexa.Profile\nProfileScreen {}")
                                     << "/api/users/me" << QByteArray(R"({"data":{"id":"u1","name":"Ali"}})")
                                     << "nameField"
                                     << "";
        QTest::newRow("chat conversation")
            << QByteArray("import Dorvexa.Chat\nChatConversationScreen { channelId: 'c1'; title: 'Ali' }")
            << "/api/chat/channels/c1/messages" << noRows << "noMessages"
            << "Xabar yo'q. Birinchi bo'lib yozing!";
        // This is a block of settings, not a screen, so it is loaded inside a layout. The value
        // served is false, which checks that the item shows because the setting was read and not
        // because it is on.
        QTest::newRow("low-stock settings")
            << QByteArray(
                   "import QtQuick.Layouts\nimport Dorvexa.Settings\nColumnLayout { LowStockSettings {} }")
            << "/api/organization" << QByteArray(R"({"data":{"lowStockNotify":false}})") << "lowStockNotify"
            << "";
    }
    void failedReadIsNotAnEmptyAnswer()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QFETCH(QString, shownText);
        TestContext t;
        // Nothing but the path under test is set up here; the header lists of the drop-down test
        // are not served.
        t.server.on("GET", path, FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        QVERIFY(qml.load(page));
        QTRY_VERIFY(findItem(&qml.window, "stateRetry"));
        QQuickItem *error = findItem(&qml.window, "stateError");
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(), QString("Ma'lumotni yuklab bo'lmadi"));
        // Both checks are needed: some rows wait for an item other than "stateEmpty", such as
        // "tasksEmpty", and the kit's empty text must not stand beside the error there either.
        QVERIFY(!findItem(&qml.window, shown));
        QVERIFY(!findItem(&qml.window, "stateEmpty"));

        const int asked = t.server.count("GET", path);
        // The reply must be a JSON object at its top level. object() turns anything else, text
        // that does not parse included, into an empty object, and the row would then test another
        // reply than the one written.
        t.server.on("GET", path, FakeReply::json(QJsonDocument::fromJson(answer).object()));
        qml.click(findItem(&qml.window, "stateRetry"));
        QTRY_VERIFY(findItem(&qml.window, shown));
        // Read again (the notifications' count reads the same path as well).
        QVERIFY(t.server.count("GET", path) > asked);
        QVERIFY(!findItem(&qml.window, "stateError"));
        // Rows with an empty shownText ask for the item's presence alone, as with "nameField",
        // where there is no fixed wording to compare.
        if (!shownText.isEmpty())
            QCOMPARE(findItem(&qml.window, shown)->property("text").toString(), shownText);
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

// The class is declared in a .cpp, so the .moc include below has to stay: without it the Q_OBJECT
// parts would have no definitions to link with.
QTEST_MAIN(FailedReadsTest)
#include "test_failed_reads.moc"
