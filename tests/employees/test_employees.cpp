/*
 * Checks the staff screen from the texts for "last seen" up to the drawn page, with a scripted
 * server behind it. serveStaff registers the three reads, Staff starts the screen state and waits
 * until rows, balances and network have settled, and a test then answers a dialog by popping the
 * navigator with a map of what the user entered. The rows of someUsers are addressed by index
 * throughout, so their order is part of the tests. Where the page or its rows depend on the time,
 * pinned() has to come before the state is created, because it restarts the app on a fixed clock.
 */
#include "../profile/profile_fixture.h"
#include "features/employees/employee_row.h"
#include "features/employees/employees_screen_state.h"
#include "features/employees/staff_presence.h"
#include "failed_read_view.h"
#include "qml_harness.h"
#include "snack_history.h"

#include <QJsonArray>
#include <QTimeZone>

using namespace profile;

namespace {
// A Tuesday noon in New York, the zone the test runs in (not UTC+5).
const QDateTime kNow(QDate(2025, 6, 10), QTime(12, 0), QTimeZone("America/New_York"));

// UTC text with whole seconds, as in ago(10), which is 2025-06-10T15:59:50Z. A negative argument
// gives a time in the future.
QString ago(qint64 secs)
{
    return kNow.addSecs(-secs).toUTC().toString(Qt::ISODate);
}

// Writes the offset that New York has on that day: -04:00 for June, -05:00 for January. The text
// therefore names one instant, whatever zone reads it.
QString local(QDate day, QTime time)
{
    return QDateTime(day, time, QTimeZone("America/New_York")).toString(Qt::ISODate);
}

QJsonArray someUsers()
{
    // Each user covers an edge. U1 is the owner; U2 was seen 69 seconds ago, the last whole second
    // that counts as online; U3 was seen 70 seconds ago, the first that does not, and has no name,
    // a role outside the known ones and a warehouse that serveStaff does not offer; U4 has no
    // times at all.
    return QJsonArray{
        QJsonObject{{"id", "U1"}, {"name", "Aziz"}, {"role", "OWNER"}, {"lastSeenAt", ago(10)}},
        QJsonObject{{"id", "U2"},
                    {"name", "Dilnoza"},
                    {"role", "CASHIER"},
                    {"lastSeenAt", ago(69)},
                    {"lastLoginAt", local(kNow.date().addDays(-1), QTime(23, 10))}},
        QJsonObject{{"id", "U3"},
                    {"role", "AUDITOR"},
                    {"position", "Tekshiruvchi"},
                    {"salaryPercent", 2.5},
                    {"salaryWarehouseId", "W9"},
                    {"lastSeenAt", ago(70)},
                    {"lastLoginAt", local(QDate(2024, 6, 3), QTime(8, 5))}},
        QJsonObject{{"id", "U4"}, {"name", "Bek"}, {"role", "MANAGER"}, {"salaryWarehouseId", "W1"}},
    };
}

// The staff, two warehouses and the balances of U1, U2 (0) and U3.
void serveStaff(TestContext &t, QJsonArray users = someUsers())
{
    // Registering a path again replaces its earlier reply. Tests use this both ways: a failing
    // reply set after this call overrides one read, and a call to this function repairs reads that
    // failed before.
    t.server.on("GET", "/api/users", FakeReply::json(QJsonObject{{"data", users}}));
    t.server.on(
        "GET", "/api/warehouses",
        FakeReply::json(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "W1"}, {"name", "Asosiy"}},
                                                        QJsonObject{{"id", "W2"}, {"name", "Filial"}}}}}));
    // Covers what a balance can look like: one for the owner, which the row does not show; null
    // for U2, shown as 0; two entries for U3, of which the later -200 counts; and none for U4.
    t.server.on("GET", "/api/salary",
                FakeReply::json(QJsonObject{
                    {"data", QJsonArray{QJsonObject{{"userId", "U1"}, {"balance", 5}},
                                        QJsonObject{{"userId", "U2"}, {"balance", QJsonValue::Null}},
                                        QJsonObject{{"userId", "U3"}, {"balance", 1500}},
                                        QJsonObject{{"userId", "U3"}, {"balance", -200}}}}}));
}

// The screen state after a complete first read. The replies must be registered before it is built,
// and the third user needs a balance, since the constructor waits for that one.
struct Staff
{
    explicit Staff(TestContext &t)
        : s(t.ctx())
    {
        s.start();
        QTRY_VERIFY(!s.loading());
        // The balances arrive on their own.
        QTRY_VERIFY(s.employeeRows().rowCount() > 2 && s.employeeRows().at(2).hasBalance);
        // With nothing left in flight, the request counts that tests compare later contain only
        // what they caused themselves.
        QTRY_VERIFY(networkIdle(t));
    }
    EmployeesScreenState s;
};

// Every item of that name, visible or not, top to bottom.
QList<QQuickItem *> findItems(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> todo{window->contentItem()};
    // Goes through the whole item tree level by level, hidden items included, so a test can check
    // that something exists but is not shown.
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeFirst();
        if (item->objectName() == name)
            found << item;
        todo << item->childItems();
    }
    // The order of children in a list view need not be the order on screen, so the items are
    // sorted by their scene position; index 0 is then the top row.
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return found;
}

// Hands the context back so that calls can be nested, as in serveStaff(pinned(t)).
TestContext &pinned(TestContext &t)
{
    // Set before restart(), so that the restarted app works with the fixed clock.
    t.clock = std::make_shared<FixedClock>(kNow);
    t.restart();
    return t;
}
} // namespace

// QtTest runs the private slots as tests, and repeats a slot for every row when another with the
// same name plus _data fills a table.
class EmployeesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on the borders between the forms: under 60 seconds "hozirgina", under an hour
    // whole minutes, and from then on the calendar day decides between today, yesterday and a
    // date.
    void relativeTime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << QString() << "hech qachon";
        QTest::newRow("empty") << ""
                               << "hech qachon";
        QTest::newRow("unparsable") << "kecha"
                                    << "—";
        QTest::newRow("59 s") << ago(59) << "hozirgina";
        // A negative age is below 60 seconds too, so a clock that runs ahead gives no odd text.
        QTest::newRow("in the future") << ago(-3600) << "hozirgina";
        QTest::newRow("60 s") << ago(60) << "1 daq oldin";
        // Minutes are cut, not rounded: 3599 / 60 gives 59.
        QTest::newRow("59 min 59 s") << ago(3599) << "59 daq oldin";
        QTest::newRow("an hour, today") << ago(3600) << "bugun 11:00";
        // Only 12 hours and 50 minutes before noon, yet "kecha", because the local date counts and
        // not a span of 24 hours.
        QTest::newRow("yesterday 23:10") << local(kNow.date().addDays(-1), QTime(23, 10)) << "kecha 23:10";
        QTest::newRow("last year, no year shown") << local(QDate(2024, 6, 3), QTime(8, 5)) << "3-iyun 08:05";
        // Winter time: 19:00 is written with -05:00 although kNow has -04:00. Using the offset of
        // now would show 20:00.
        QTest::newRow("January") << local(QDate(2025, 1, 17), QTime(19, 0)) << "17-yan 19:00";
        // 02:30 UTC is still the day before here.
        QTest::newRow("UTC of today, local yesterday") << "2025-06-10T02:30:00Z"
                                                       << "kecha 22:30";
    }
    void relativeTime()
    {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        // A table cell of type QString cannot carry std::nullopt, so the row for a missing value
        // is recognised by its tag.
        const std::optional<QString> text =
            QTest::currentDataTag() == QByteArray("absent") ? std::nullopt : std::optional<QString>(time);
        QCOMPARE(presence::relative(text, kNow), shown);
    }

    // The limit is 70 seconds and does not belong to the online range. The row with 69.9 seconds
    // fails if the age is rounded to whole seconds first.
    void online_data()
    {
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<bool>("online");
        QTest::newRow("69 s") << ago(69) << true;
        QTest::newRow("69.9 s") << kNow.addMSecs(-69900).toUTC().toString(Qt::ISODateWithMs) << true;
        QTest::newRow("70 s") << ago(70) << false;
        // A last-seen time ahead of the clock counts as online, however far ahead the ten minutes
        // here are.
        QTest::newRow("in the future") << ago(-600) << true;
        // The same instant in another zone's digits: 20:59:30+05:00 is 15:59:30Z, half a minute
        // before kNow.
        QTest::newRow("with an offset")
            << kNow.addSecs(-30).toOffsetFromUtc(5 * 3600).toString(Qt::ISODate) << true;
        QTest::newRow("unparsable") << "now" << false;
        QTest::newRow("empty") << "" << false;
    }
    void online()
    {
        QFETCH(QString, lastSeen);
        QFETCH(bool, online);
        QCOMPARE(presence::isOnline(lastSeen, kNow), online);
        QVERIFY(!presence::isOnline(std::nullopt, kNow));
    }

    // Rows from the three reads: role and presence lines, the owner chip,
    // the balances (the later row of a user wins).
    void rows()
    {
        TestContext t;
        // Dots, "daq oldin" and "kecha" in the expected rows hold only for kNow, so the clock is
        // pinned before the state starts.
        serveStaff(pinned(t));
        Staff staff(t);
        QStringList shown;
        // One text per row, so that a failed comparison prints the whole row and not a single
        // field.
        for (const EmployeeRow &r : staff.s.employeeRows().items())
            shown << QStringList{r.name,
                                 r.online ? "dot" : "-",
                                 r.roleLine,
                                 r.seenLine,
                                 r.loginLine,
                                 r.owner ? "chip" : "-",
                                 r.hasBalance ? r.balance : "-",
                                 r.balancePositive ? "green" : "grey"}
                         .join('|');
        // U3 shows the rules at work: the unknown role is printed as its code and joined to the
        // position, 70 seconds become one minute, and the later balance of -200 replaces 1500. The
        // owner has the chip but no balance although the server sends 5. Zero and negative amounts
        // are grey.
        QCOMPARE(
            shown,
            (QStringList{"Aziz|dot|Egasi|🟢 Online|Oxirgi kirish: hech qachon|chip|-|grey",
                         "Dilnoza|dot|Kassir|🟢 Online|Oxirgi kirish: kecha 23:10|-|0 so'm|grey",
                         "—|-|AUDITOR · Tekshiruvchi|Online: 1 daq oldin|Oxirgi kirish: 3-iyun 08:05|-|-200 "
                         "so'm|grey",
                         "Bek|-|Menejer|Online: hech qachon|Oxirgi kirish: hech qachon|-|-|grey"}));
        QCOMPARE(t.server.count("GET", "/api/warehouses"), 1);
        QCOMPARE(t.server.count("GET", "/api/salary"), 1);

        // A refresh reads the users only.
        staff.s.reload();
        QTRY_COMPARE(t.server.count("GET", "/api/users"), 2);
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(t.server.count("GET", "/api/warehouses"), 1);
        QCOMPARE(t.server.count("GET", "/api/salary"), 1);
    }

    // Users or salary balances that cannot be read are an error with "Qayta
    // urinish", not an empty staff nor rows without their amounts; warehouses
    // that cannot be read offer no choice but say so (in the dialogs, which
    // read them again). The retry reads what failed; a failed refresh keeps
    // the rows and says so.
    void failedReads_data()
    {
        // One of the two reads fails in each row while the other gets a good reply. A good balance
        // read is kept, so the retry after failed users leaves the count at 1; a failed one is
        // repeated and makes it 2.
        QTest::addColumn<FakeReply>("users");
        QTest::addColumn<FakeReply>("balances");
        QTest::addColumn<int>("balanceReads"); // after the retry
        const FakeReply users = FakeReply::json(QJsonObject{{"data", someUsers()}});
        const FakeReply balances = FakeReply::json(
            QJsonObject{{"data", QJsonArray{QJsonObject{{"userId", "U3"}, {"balance", 1500}}}}});
        QTest::newRow("users") << FakeReply::json(500, QJsonObject{}) << balances << 1;
        // Status 200 with JSON that breaks off: an unreadable body must count as a failure just as
        // a refusal does.
        QTest::newRow("balances") << users << FakeReply::text(200, "{\"data\":[1,", "application/json") << 2;
        QTest::newRow("balances refused") << users << FakeReply::json(403, QJsonObject{}) << 2;
    }
    void failedReads()
    {
        QFETCH(FakeReply, users);
        QFETCH(FakeReply, balances);
        QFETCH(int, balanceReads);
        TestContext t;
        t.server.on("GET", "/api/users", users);
        t.server.on("GET", "/api/warehouses", FakeReply::json(500, QJsonObject{}));
        t.server.on("GET", "/api/salary", balances);
        // Built directly, because Staff waits for a balance that cannot arrive here.
        EmployeesScreenState s(t.ctx());
        s.start();
        QTRY_COMPARE(s.status(), QString("failed"));
        QTRY_VERIFY(networkIdle(t));
        // Holds even when the users themselves were read: rows without amounts are held back.
        QCOMPARE(s.employeeRows().rowCount(), 0);
        QCOMPARE(s.warehouseChoices(), QStringList{EmployeesScreenState::kNoWarehouse});
        QCOMPARE(s.warehouseError(), QStringLiteral("Omborlarni yuklab bo'lmadi"));

        // The good replies must be in place before the retry asks for them.
        serveStaff(t);
        s.retry();
        QTRY_COMPARE(s.status(), QString("ready"));
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(s.employeeRows().rowCount(), 4);
        QVERIFY(s.employeeRows().at(2).hasBalance);
        QCOMPARE(t.server.count("GET", "/api/salary"), balanceReads);

        // From here on only the users fail, which is the one read a refresh makes. Rows and
        // balances from before must survive it and the status stays "ready".
        t.server.on("GET", "/api/users", FakeReply::json(500, QJsonObject{}));
        s.reload();
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
        QCOMPARE(s.status(), QString("ready"));
        QCOMPARE(s.employeeRows().rowCount(), 4);
        QVERIFY(s.employeeRows().at(2).hasBalance);
        QCOMPARE(t.server.count("GET", "/api/salary"), balanceReads);

        // The dialogs' "Qayta urinish" reads the warehouses again.
        QCOMPARE(t.server.count("GET", "/api/warehouses"), 1);
        // Neither the retry nor the refresh has touched the warehouses, so their count is still 1
        // before this call and the error stands until it succeeds.
        s.retryWarehouses();
        QTRY_VERIFY(!s.readingWarehouses());
        QCOMPARE(t.server.count("GET", "/api/warehouses"), 2);
        QCOMPARE(s.warehouseError(), QString());
        QCOMPARE(s.warehouseChoices(), (QStringList{EmployeesScreenState::kNoWarehouse, "Asosiy", "Filial"}));
    }

    // On the page a failed read of the amounts is the error, not rows that
    // silently lack them.
    void failedBalancesOnThePage()
    {
        TestContext t;
        serveStaff(pinned(t));
        // Must follow serveStaff, which registers a good reply for the same path.
        t.server.on("GET", "/api/salary", FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Employees\nEmployeesScreen { anchors.fill: parent }");
        QVERIFY2(page, qml.why());
        QString why;
        QTRY_VERIFY2(showsFailedRead(&qml.window, {"Dilnoza", "maosh qoldig'i", "so'm"}, &why), qPrintable(why));
        QVERIFY(!findItem(&qml.window, "employeeRow"));
        // Mends the reply before the button is pressed, so the retry finds balances and the rows
        // can appear.
        serveStaff(t);
        qml.click(findItem(&qml.window, "stateRetry"));
        QTRY_VERIFY(findItem(&qml.window, "employeeRow"));
        QTRY_VERIFY(visibleTexts(page).contains("-200 so'm"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // What the edit dialog opens with and what it sends.
    void edit_data()
    {
        // "row" is an index into someUsers, "prefill" names only the properties worth checking,
        // and "sent" is the complete request body, so a key that should have been left out makes
        // the comparison fail.
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QVariantMap>("prefill"); // the dialog's properties checked
        QTest::addColumn<QJsonObject>("sent");
        // A blank name and an empty password are left out of the body, while an empty position is
        // sent and clears the old one. The decimal comma is accepted, and warehouse index 0 is the
        // "no warehouse" choice, sent as null.
        QTest::newRow("name cleared, 7,5, no warehouse")
            << 1 << QVariantMap{{"name", "  "},   {"position", ""}, {"percent", "7,5"},
                                {"password", ""}, {"roleIndex", 2}, {"warehouseIndex", 0}}
            << QVariantMap{{"title", "Dilnoza"}, {"name", "Dilnoza"}, {"position", ""},
                           {"percent", "0"},     {"roleIndex", 2},    {"warehouseIndex", 0}}
            << QJsonObject{{"role", "CASHIER"},
                           {"position", ""},
                           {"salaryPercent", 7.5},
                           {"salaryWarehouseId", QJsonValue::Null}};
        // AUDITOR is not among the four known roles and is added as a fifth choice, index 4. W9 is
        // not among the warehouses, so the index is -1 and leaving it alone sends W9 back
        // unchanged. A percent that is no number becomes 0, and the missing name turns the title
        // into "Xodim".
        QTest::newRow("untouched unknown role and warehouse, abc")
            << 2 << QVariantMap{{"name", ""},       {"position", " Tekshiruvchi "},
                                {"percent", "abc"}, {"password", ""},
                                {"roleIndex", 4},   {"warehouseIndex", -1}}
            << QVariantMap{{"title", "Xodim"},
                           {"name", ""},
                           {"position", "Tekshiruvchi"},
                           {"percent", "2.5"},
                           {"roleIndex", 4},
                           {"warehouseIndex", -1},
                           {"roleChoices",
                            QStringList{"Administrator", "Menejer", "Kassir", "Kuzatuvchi", "AUDITOR"}}}
            << QJsonObject{{"role", "AUDITOR"},
                           {"position", "Tekshiruvchi"},
                           {"salaryPercent", 0},
                           {"salaryWarehouseId", "W9"}};
        // The name is trimmed but the password is not: " 1234 " has six characters only with its
        // blanks, which is enough. Warehouse choices start with "no warehouse", so index 1 is W1
        // and index 2 is W2.
        QTest::newRow("new name, password of 6 with blanks, another warehouse and role")
            << 3 << QVariantMap{{"name", " Bekzod "},   {"position", "Ombor"}, {"percent", "10"},
                                {"password", " 1234 "}, {"roleIndex", 0},      {"warehouseIndex", 2}}
            << QVariantMap{{"title", "Bek"},
                           {"roleIndex", 1},
                           {"warehouseIndex", 1},
                           {"warehouseChoices",
                            QStringList{EmployeesScreenState::kNoWarehouse, "Asosiy", "Filial"}}}
            << QJsonObject{{"name", "Bekzod"},    {"password", " 1234 "}, {"role", "ADMIN"},
                           {"position", "Ombor"}, {"salaryPercent", 10},  {"salaryWarehouseId", "W2"}};
    }
    void edit()
    {
        QFETCH(int, row);
        QFETCH(QVariantMap, answer);
        QFETCH(QVariantMap, prefill);
        QFETCH(QJsonObject, sent);
        TestContext t;
        serveStaff(t);
        // Answers for any user; the path itself is checked below, where the request is looked up
        // under the id of the edited row.
        t.server.onPrefix("PATCH", "/api/users/", [](const RecordedRequest &) {
            return FakeReply::json(QJsonObject{{"data", QJsonObject{}}});
        });
        Staff staff(t);
        // The task runs as far as the open dialog before it returns, so its route can be inspected
        // right away.
        auto editing = staff.s.editUser(row);
        QCOMPARE(topRoute(t), QStringLiteral("EmployeeEditDialog.qml"));
        const QVariantMap shown = t->get<Navigator>().routes().last().properties;
        for (auto it = prefill.cbegin(); it != prefill.cend(); ++it)
            QCOMPARE(shown.value(it.key()), it.value());
        // A pop with a map stands for "Saqlash"; a pop without one closes the dialog and saves
        // nothing.
        t->get<Navigator>().pop(answer);
        await(std::move(editing));
        const auto patches = t.server.requestsTo("PATCH", "/api/users/" + staff.s.employeeRows().at(row).id);
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().json.toObject(), sent);
        QVERIFY(patches.first().hasHeader("Idempotency-Key"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), QString("Saqlandi"));
        // A save makes the state read the users again: one read from the start and one from here.
        QTRY_COMPARE(t.server.count("GET", "/api/users"), 2);
        QTRY_VERIFY(networkIdle(t));
    }

    // What never reaches the server: the owner, a short password, a closed
    // dialog; and what a refusal says.
    void editRefusals()
    {
        TestContext t;
        serveStaff(t);
        // Outlives the handler's reference to it for the whole test, and counts whatever gets past
        // the checks on the client.
        int patched = 0;
        t.server.onPrefix("PATCH", "/api/users/", [&patched](const RecordedRequest &) {
            ++patched;
            return FakeReply::json(400, QJsonObject{{"error", "Band"}});
        });
        Staff staff(t);
        auto &nav = t->get<Navigator>();

        // The owner's task ends without opening a dialog, so the depth stays at 1 and nothing
        // needs to be closed.
        await(staff.s.editUser(0));
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()), EmployeesScreenState::kOwnerLocked);

        // Five characters, one too few. The refusal happens on the client, before any request.
        auto shortPassword = staff.s.editUser(1);
        nav.pop(QVariantMap{{"name", "D"}, {"password", "12345"}, {"roleIndex", 2}, {"warehouseIndex", 0}});
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), EmployeesScreenState::kShortPassword);
        // The dialog comes back (what it keeps is tested below); closed, nothing goes.
        QTRY_COMPARE(topRoute(t), QStringLiteral("EmployeeEditDialog.qml"));
        nav.pop();
        await(std::move(shortPassword));

        auto closed = staff.s.editUser(1);
        nav.pop();
        await(std::move(closed));
        // Lets pending events run first, so that a request sent late would be counted before the
        // comparison with 0.
        QVERIFY(eventsDrained());
        QCOMPARE(patched, 0);

        auto refused = staff.s.editUser(1);
        // Six characters pass the check on the client, so this time the server refuses and its own
        // text, "Band", is shown.
        nav.pop(QVariantMap{{"name", "D"}, {"password", "123456"}, {"roleIndex", 2}, {"warehouseIndex", 0}});
        await(std::move(refused));
        QCOMPARE(patched, 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()), QString("Band"));
        // Still the read from the start: a refused edit does not refresh the list.
        QCOMPARE(t.server.count("GET", "/api/users"), 1);
    }

    // A refused dialog opens again as the user left it, with the reason on
    // it, and what is then confirmed is sent: nothing typed or chosen is lost.
    void refusedDialogComesBackFilled_data()
    {
        // "typed" must come back in full, "reason" appears under "reasonKey", and "fixed" holds
        // just the corrected fields. The edit dialog reports a short password beside its field as
        // "passwordError"; the create dialog uses one "message" for whatever is lacking.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<QString>("reasonKey");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QVariantMap>("fixed"); // changed before the second "Saqlash"
        QTest::addColumn<QJsonObject>("sent");
        QTest::newRow("edit, password of 5")
            << "edit"
            << QVariantMap{{"name", "Dilnoza B"}, {"position", "Katta kassir"}, {"percent", "7,5"},
                           {"password", "12345"},   {"roleIndex", 1},            {"warehouseIndex", 2}}
            << "passwordError" << EmployeesScreenState::kShortPassword << QVariantMap{{"password", "123456"}}
            << QJsonObject{{"name", "Dilnoza B"},     {"password", "123456"},   {"role", "MANAGER"},
                           {"position", "Katta kassir"}, {"salaryPercent", 7.5}, {"salaryWarehouseId", "W2"}};
        // A name of blanks counts as missing. Once it is corrected, the other values go out as
        // first typed: role index 0 is ADMIN and warehouse index 1 is W1.
        QTest::newRow("create, blank name")
            << "create"
            << QVariantMap{{"name", "  "},        {"email", "olim@x.uz"}, {"password", "secret1"},
                           {"position", "Omborchi"}, {"percent", "3"},      {"roleIndex", 0},
                           {"warehouseIndex", 1}}
            << "message" << EmployeesScreenState::kCreateMissing << QVariantMap{{"name", "Olim"}}
            << QJsonObject{{"name", "Olim"},        {"email", "olim@x.uz"}, {"password", "secret1"},
                           {"role", "ADMIN"},       {"position", "Omborchi"}, {"salaryPercent", 3},
                           {"salaryWarehouseId", "W1"}};
        // An empty position is left out when creating, unlike in an edit, where it is sent as "".
        // Role index 3 is VIEWER, "abc" as percent gives 0, and warehouse index 0 gives null.
        QTest::newRow("create, password of 5")
            << "create"
            << QVariantMap{{"name", "Olim"},      {"email", "olim@x.uz"}, {"password", "12345"},
                           {"position", ""},      {"percent", "abc"},     {"roleIndex", 3},
                           {"warehouseIndex", 0}}
            << "message" << EmployeesScreenState::kCreateMissing << QVariantMap{{"password", "123456"}}
            << QJsonObject{{"name", "Olim"},        {"email", "olim@x.uz"}, {"password", "123456"},
                           {"role", "VIEWER"},      {"salaryPercent", 0},   {"salaryWarehouseId", QJsonValue::Null}};
    }
    void refusedDialogComesBackFilled()
    {
        QFETCH(QString, action);
        QFETCH(QVariantMap, typed);
        QFETCH(QString, reasonKey);
        QFETCH(QString, reason);
        QFETCH(QVariantMap, fixed);
        QFETCH(QJsonObject, sent);
        TestContext t;
        serveStaff(t);
        t.server.onPrefix("PATCH", "/api/users/", [](const RecordedRequest &) {
            return FakeReply::json(QJsonObject{{"data", QJsonObject{}}});
        });
        t.server.on("POST", "/api/users", FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "U9"}}}}));
        Staff staff(t);
        auto &nav = t->get<Navigator>();
        // Both dialogs go through the same steps. An edit uses row 1, which is U2, hence the fixed
        // path in the checks below.
        const bool edit = action == u"edit";
        const QString dialog = edit ? "EmployeeEditDialog.qml" : "EmployeeCreateDialog.qml";
        auto running = edit ? staff.s.editUser(1) : staff.s.addUser();
        QTRY_COMPARE(topRoute(t), dialog);
        // Kept for comparison with the second opening. The reason must be absent now, or finding
        // it later would prove nothing.
        const QVariantMap opened = nav.routes().last().properties;
        QVERIFY(!opened.contains(reasonKey));
        nav.pop(typed);

        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), reason);
        QTRY_COMPARE(topRoute(t), dialog);
        const QVariantMap again = nav.routes().last().properties;
        // Includes the refused password and untrimmed text: the dialog gets back exactly what was
        // entered.
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QCOMPARE(again.value(it.key()), it.value());
        QCOMPARE(again.value(reasonKey).toString(), reason);
        // The fixed parts of the dialog must be rebuilt as well. A property that is absent both
        // times compares equal.
        for (const char *kept : {"title", "roleChoices", "warehouseChoices"})
            QCOMPARE(again.value(kept), opened.value(kept));
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("PATCH", "/api/users/U2"), 0);
        QCOMPARE(t.server.count("POST", "/api/users"), 0);

        // insert() overwrites, so the second answer is the first one with only the corrected
        // fields changed, for example password "12345" to "123456".
        QVariantMap second = typed;
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
            second.insert(it.key(), it.value());
        nav.pop(second);
        await(std::move(running));
        const auto writes =
            edit ? t.server.requestsTo("PATCH", "/api/users/U2") : t.server.requestsTo("POST", "/api/users");
        // Exactly one write: the refused first attempt must not be sent later alongside the
        // corrected one.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first().json.toObject(), sent);
        QCOMPARE(lastSnack(t->get<Snackbar>()), edit ? QString("Saqlandi") : QString("Xodim qo'shildi"));
        QTRY_VERIFY(networkIdle(t));
    }

    void create_data()
    {
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QString>("reply"); // "" when nothing may be sent
        QTest::addColumn<QJsonObject>("sent");
        QTest::addColumn<QString>("message");
        // Blanks around the name and e-mail are trimmed, a position of blanks is left out of the
        // body, and "5,5" becomes 5.5. The refusal rows below are copies of this map with one
        // field spoiled, so that field alone causes the refusal.
        const QVariantMap full{{"name", " Olim "},   {"email", " olim@x.uz "}, {"password", "secret1"},
                               {"position", " "},    {"percent", "5,5"},       {"roleIndex", 2},
                               {"warehouseIndex", 1}};
        QTest::newRow("added") << full << R"(201 {"data":{"id":"U9"}})"
                               << QJsonObject{{"name", "Olim"},        {"email", "olim@x.uz"},
                                              {"password", "secret1"}, {"role", "CASHIER"},
                                              {"salaryPercent", 5.5},  {"salaryWarehouseId", "W1"}}
                               << "Xodim qo'shildi";
        // For 403 the app shows its own text and ignores the server's "x"; for 409 the server's
        // text is passed on. An empty "sent" means that the body is not compared.
        QTest::newRow("403") << full << R"(403 {"error":"x"})" << QJsonObject{} << "Faqat administrator";
        QTest::newRow("other refusal")
            << full << R"(409 {"error":"Band email"})" << QJsonObject{} << "Band email";
        QVariantMap blankName = full;
        blankName["name"] = "  ";
        QTest::newRow("blank name") << blankName << "" << QJsonObject{}
                                    << EmployeesScreenState::kCreateMissing;
        QVariantMap noEmail = full;
        noEmail["email"] = "";
        QTest::newRow("no e-mail") << noEmail << "" << QJsonObject{} << EmployeesScreenState::kCreateMissing;
        QVariantMap shortPassword = full;
        shortPassword["password"] = "12345";
        QTest::newRow("password of 5")
            << shortPassword << "" << QJsonObject{} << EmployeesScreenState::kCreateMissing;
    }
    void create()
    {
        QFETCH(QVariantMap, answer);
        QFETCH(QString, reply);
        QFETCH(QJsonObject, sent);
        QFETCH(QString, message);
        TestContext t;
        serveStaff(t);
        // Split at the first blank only, so the JSON keeps its own blanks, as in "Band email". The
        // reply is captured by value because the handler runs later.
        t.server.on("POST", "/api/users", [reply](const RecordedRequest &) {
            const int space = reply.indexOf(' ');
            return FakeReply::text(reply.left(space).toInt(), reply.mid(space + 1).toUtf8(),
                                   "application/json");
        });
        Staff staff(t);
        auto adding = staff.s.addUser();
        QCOMPARE(topRoute(t), QStringLiteral("EmployeeCreateDialog.qml"));
        // A new employee starts as CASHIER, index 2 of the role choices.
        QCOMPARE(t->get<Navigator>().routes().last().properties.value("roleIndex"), QVariant(2));
        t->get<Navigator>().pop(answer);
        // The task stays at the reopened dialog, so without this second pop the await below would
        // not end.
        if (reply.isEmpty()) {
            // Refused: the dialog comes back filled (tested above); closed, nothing goes.
            QTRY_COMPARE(lastSnack(t->get<Snackbar>()), message);
            QTRY_COMPARE(topRoute(t), QStringLiteral("EmployeeCreateDialog.qml"));
            t->get<Navigator>().pop();
        }
        await(std::move(adding));
        QCOMPARE(lastSnack(t->get<Snackbar>()), message);
        const auto posts = t.server.requestsTo("POST", "/api/users");
        QCOMPARE(posts.size(), reply.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(posts.first().json.toObject(), sent);
        QTRY_VERIFY(networkIdle(t));
        // Only a successful creation reads the users again; after a refusal the count stays at the
        // first read.
        QCOMPARE(t.server.count("GET", "/api/users"), message == "Xodim qo'shildi" ? 2 : 1);
    }

    // The page: the dot and chip drawn, a tap on the owner says why not,
    // a tap on another opens its dialog; pictures with DORVEXA_SCREENSHOTS.
    void page()
    {
        TestContext t;
        // The dots depend on the age of lastSeenAt, so the page needs the fixed clock: 69 seconds
        // shows a dot, 70 does not.
        serveStaff(pinned(t));
        QmlHarness qml;
        QVERIFY2(qml.load("import Dorvexa.Employees\nEmployeesScreen { anchors.fill: parent }"), qml.why());
        auto *state = qml.root->property("screenState").value<EmployeesScreenState *>();
        QVERIFY(state);
        QTRY_COMPARE(state->status(), QString("ready"));
        QTRY_VERIFY(findItem(&qml.window, "ownerChip"));
        QTRY_VERIFY(findItem(&qml.window, "ownerChip")->isVisible());
        // Every row has a dot item and only its visibility differs, so findItems, which also
        // returns hidden items, must find four.
        QList<QQuickItem *> dots = findItems(&qml.window, "onlineDot");
        QCOMPARE(dots.size(), 4);
        QCOMPARE((QList<bool>{dots[0]->isVisible(), dots[1]->isVisible(), dots[2]->isVisible(),
                              dots[3]->isVisible()}),
                 (QList<bool>{true, true, false, false}));
        QList<QQuickItem *> chevrons = findItems(&qml.window, "employeeChevron");
        QCOMPARE(chevrons.size(), 4);
        // The owner cannot be edited, so the row that only explains this has no chevron.
        QVERIFY(!chevrons[0]->isVisible());
        QVERIFY(chevrons[1]->isVisible());
        QList<QQuickItem *> rows = findItems(&qml.window, "employeeRow");
        // The rows are sorted from the top, so this is U1, the owner. The tap brings the message
        // that the owner is locked, and no PATCH may follow.
        qml.click(rows[0]);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), EmployeesScreenState::kOwnerLocked);
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(t.server.count("PATCH", "/api/users/U1"), 0);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(EmployeesTest)
#include "test_employees.moc"
