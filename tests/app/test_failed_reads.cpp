#include "qml_harness.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// A list or page whose read fails shows the kit's error with "Qayta urinish",
// never its empty text; retrying with the server answering shows the answer.
class FailedReadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedReadIsNotAnEmptyAnswer_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        // What shows once the answer came: an item, and its text when it is an empty text.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownText");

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
        QTest::newRow("own profile") << QByteArray("import Dorvexa.Profile\nProfileScreen {}")
                                     << "/api/users/me" << QByteArray(R"({"data":{"id":"u1","name":"Ali"}})")
                                     << "nameField"
                                     << "";
        QTest::newRow("chat conversation")
            << QByteArray("import Dorvexa.Chat\nChatConversationScreen { channelId: 'c1'; title: 'Ali' }")
            << "/api/chat/channels/c1/messages" << noRows << "noMessages"
            << "Xabar yo'q. Birinchi bo'lib yozing!";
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
        t.server.on("GET", path, FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        QVERIFY(qml.load(page));
        QTRY_VERIFY(findItem(&qml.window, "stateRetry"));
        QQuickItem *error = findItem(&qml.window, "stateError");
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(), QString("Ma'lumotni yuklab bo'lmadi"));
        QVERIFY(!findItem(&qml.window, shown));
        QVERIFY(!findItem(&qml.window, "stateEmpty"));

        const int asked = t.server.count("GET", path);
        t.server.on("GET", path, FakeReply::json(QJsonDocument::fromJson(answer).object()));
        qml.click(findItem(&qml.window, "stateRetry"));
        QTRY_VERIFY(findItem(&qml.window, shown));
        // Read again (the notifications' count reads the same path as well).
        QVERIFY(t.server.count("GET", path) > asked);
        QVERIFY(!findItem(&qml.window, "stateError"));
        if (!shownText.isEmpty())
            QCOMPARE(findItem(&qml.window, shown)->property("text").toString(), shownText);
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(FailedReadsTest)
#include "test_failed_reads.moc"
