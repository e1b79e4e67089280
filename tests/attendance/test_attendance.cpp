/*
 * Drives the attendance screen against a fake server and checks the rows it shows, the dialogs it
 * opens and the requests it sends. Replies are registered first and a Screen is built after them,
 * because its constructor already loads the month. Dialog tests start a coroutine of the screen,
 * read the properties of the route it pushed, pop that route with the user's answer and only then
 * await the coroutine. Position requests go to a scripted provider, apart from one test that reads
 * a recorded fix through the real one. The time and radius tests call the parsing functions
 * directly.
 */
#include "../profile/profile_fixture.h"
#include "features/attendance/attendance_row.h"
#include "features/attendance/attendance_screen_state.h"
#include "features/attendance/geo_attendance_service.h"
#include "features/attendance/geo_settings_form.h"
#include "platform/position_provider.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "ui/kit_dialogs.h"

#include <QCoroFuture>
#include <QFuture>
#include <QJsonArray>
#include <QPromise>
#include <QTimeZone>

using namespace profile;

namespace {
// Friday 14 March 2025, 10:00 in New York, the zone the test runs in.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 0), QTimeZone("America/New_York"));

// A position service that answers as the test says: a point, nothing (each
// error reads so), or later, when the test releases it.
class ScriptedPosition : public PositionProvider
{
public:
    // The task starts running as soon as it is called, so asked has gone up before the caller
    // awaits anything. With late off, answer is read at the moment of the call and must be set
    // before it.
    QCoro::Task<std::optional<GeoPoint>> currentPosition() override
    {
        ++asked;
        if (!late) {
            std::optional<GeoPoint> now = answer;
            co_return now;
        }
        // Each late call makes its own promise and overwrites pending, so release() answers only
        // the most recent one.
        pending = std::make_shared<QPromise<std::optional<GeoPoint>>>();
        pending->start();
        QFuture<std::optional<GeoPoint>> future = pending->future();
        std::optional<GeoPoint> later = co_await future;
        co_return later;
    }
    // Needs an earlier call made with late on, since pending is null until then. The result is
    // added before finish(), because finishing is what lets the waiting coroutine go on and read
    // it.
    void release(std::optional<GeoPoint> point)
    {
        pending->addResult(point);
        pending->finish();
    }

    // Empty unless a test sets it, so the default script is the one with no position.
    std::optional<GeoPoint> answer;
    bool late = false;
    std::shared_ptr<QPromise<std::optional<GeoPoint>>> pending;
    int asked = 0;
};

// Ownership moves into the container, so the reference is taken before the move and lasts only as
// long as the container keeps the object. Both callers do this before they build a Screen.
ScriptedPosition &scriptPosition(TestContext &t)
{
    auto made = std::make_unique<ScriptedPosition>();
    ScriptedPosition &ref = *made;
    t->provide<PositionProvider>(std::move(made));
    return ref;
}

QJsonObject employee(const QString &id, const QJsonValue &name)
{
    return {{"id", id}, {"name", name}};
}

// One body with a case per employee: U1 has two sessions on the 14th, U2 has one on each of two
// days, U3 has no name and a day that does not match, and U4 has an unreadable check-in. Several
// tests address these people by row index, so the order of the employees matters.
QJsonObject month()
{
    return {
        {"employees", QJsonArray{employee("U1", "Aziz"), employee("U2", "Dilnoza"),
                                 employee("U3", QJsonValue::Null), employee("U4", "Bek")}},
        {"data",
         QJsonArray{
             QJsonObject{{"userId", "U1"},
                         {"day", "2025-03-14"},
                         {"checkIn", "2025-03-14T03:30:00Z"},
                         {"checkOut", QJsonValue::Null},
                         {"checkInConfirmed", true}},
             // A second session of the same day is not the one shown.
             QJsonObject{{"userId", "U1"},
                         {"day", "2025-03-14"},
                         {"checkIn", "2025-03-14T01:00:00Z"},
                         {"checkOut", "2025-03-14T02:00:00Z"}},
             QJsonObject{{"userId", "U2"},
                         {"day", "2025-03-14"},
                         {"checkIn", "2025-03-14T08:30:00+05:00"},
                         {"checkOut", "2025-03-14T13:05:00Z"},
                         {"checkOutConfirmed", true},
                         {"checkInConfirmed", "yes"}},
             // A timestamp for a day matches nothing.
             QJsonObject{
                 {"userId", "U3"}, {"day", "2025-03-14T00:00:00Z"}, {"checkIn", "2025-03-14T03:00:00Z"}},
             // A confirmed flag on a missing time shows no check.
             QJsonObject{
                 {"userId", "U4"}, {"day", "2025-03-14"}, {"checkIn", "soon"}, {"checkInConfirmed", true}},
             QJsonObject{{"userId", "U2"}, {"day", "2025-03-13"}, {"checkIn", "2025-03-13T04:00:00Z"}},
         }}};
}

// The body is the same whatever month the query names, so a test about the month must look at the
// recorded request. Registering again replaces the previous reply, which failedRead relies on.
void serveMonth(TestContext &t, QJsonObject body = month())
{
    t.server.on("GET", "/api/work-sessions", FakeReply::json(body));
}

// The new clock is set before restart(), and callers use this before they build a Screen or fetch
// anything from the container. Returning the context allows the call to be nested, as in
// serveMonth(pinned(t)).
TestContext &pinned(TestContext &t)
{
    t.clock = std::make_shared<FixedClock>(kNow);
    t.restart();
    return t;
}

// A started screen state whose first load has ended, well or badly; failedRead uses it for a load
// that fails. The server replies must be in place before it is constructed.
struct Screen
{
    explicit Screen(TestContext &t)
        : s(t.ctx())
    {
        s.start();
        QTRY_VERIFY(!s.loading());
    }
    AttendanceScreenState s;
};

// Flattens each row to name|initial|check-in|check-out|presence, with a ✓ after a confirmed time
// and "ishda" for someone at work. Aziz becomes "Aziz|A|08:30✓|—|ishda", so one list comparison
// covers all the fields.
QStringList shown(const AttendanceScreenState &s)
{
    QStringList out;
    for (const AttendanceRow &r : s.attendanceRows().items())
        out << QStringList{r.name, r.initial, r.checkIn + (r.checkInConfirmed ? "✓" : ""),
                           r.checkOut + (r.checkOutConfirmed ? "✓" : ""), r.atWork ? "ishda" : "-"}
                   .join('|');
    return out;
}

// Opens the settings dialog of a fresh screen; the dialog's form.
GeoSettingsForm *openGeo(TestContext &t, AttendanceScreenState &s, QCoro::Task<> &opening)
{
    // The task stays suspended while the dialog is open, so the caller owns it through the
    // reference and awaits it after popping the route. The dialog appears only once the
    // organisation has been read, hence the wait. The result is null when the wait times out or
    // the route carries no such form, so callers check it first.
    opening = s.openGeo();
    if (!QTest::qWaitFor([&] { return topRoute(t) == QStringLiteral("GeoSettingsDialog.qml"); },
                         kTryTimeoutMs))
        return nullptr;
    return qobject_cast<GeoSettingsForm *>(
        t->get<Navigator>().routes().last().properties.value("form").value<QObject *>());
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, so the two must be renamed together.
class AttendanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void times_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTC") << "2025-03-14T03:30:00Z"
                             << "08:30";
        QTest::newRow("with an offset") << "2025-03-14T08:30:00+05:00"
                                        << "08:30";
        // 22:15 UTC plus five hours is 03:15 on the following day; only the time of day is shown.
        QTest::newRow("late evening UTC is the next morning") << "2025-03-14T22:15:00Z"
                                                              << "03:15";
        // A bare time has no date or zone to convert from, so it counts as unreadable rather than
        // being passed through.
        QTest::newRow("as typed") << "08:30"
                                  << "—";
        QTest::newRow("empty") << ""
                               << "—";
    }
    void times()
    {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        QCOMPARE(attendance::hm(time), shown);
        // hmRaw agrees with hm on readable times but gives an empty string where hm gives the
        // dash.
        QCOMPARE(attendance::hmRaw(time), shown == "—" ? QString() : shown);
        QCOMPARE(attendance::hm(std::nullopt), QString("—"));
    }

    // The month of the day is read; each employee's first session of the
    // day, in Tashkent time, whatever this computer's zone.
    void rows()
    {
        TestContext t;
        serveMonth(pinned(t));
        Screen screen(t);
        // The month in the query comes from the pinned day. 10:00 in New York is 19:00 in
        // Tashkent, so both zones agree on 14 March.
        QCOMPARE(t.server.last().queryValue("month"), QString("2025-03"));
        QCOMPARE(screen.s.dayText(), QString("14 March 2025, Friday"));
        // Dilnoza leaves at 13:05 UTC, shown as 18:05, and gets no ✓ on arrival because her flag
        // is the string "yes" and not true. Bek's unreadable check-in shows a dash yet still
        // counts him as at work, while Dilnoza's check-out ends her day.
        QCOMPARE(shown(screen.s), (QStringList{"Aziz|A|08:30✓|—|ishda", "Dilnoza|D|08:30|18:05✓|-",
                                               "—|?|—|—|-", "Bek|B|—|—|ishda"}));
    }

    // Another day re-reads its month, the same month too; the picker runs
    // from 1 January of last year to today.
    void pickDay()
    {
        TestContext t;
        serveMonth(pinned(t));
        Screen screen(t);
        auto &nav = t->get<Navigator>();

        // The coroutine is held, not awaited, because it finishes only when the picker is popped;
        // awaiting it here would block the test.
        auto picking = screen.s.pickAnotherDay();
        QCOMPARE(nav.routes().last().url, KitDialogs::datePickerUrl());
        const QVariantMap props = nav.routes().last().properties;
        QCOMPARE(props.value("firstDate").toDateTime().date(), QDate(2024, 1, 1));
        QCOMPARE(props.value("lastDate").toDateTime().date(), QDate(2025, 3, 14));
        QCOMPARE(props.value("day").toDateTime().date(), QDate(2025, 3, 14));
        // An invalid QTime with a valid date gives midnight, so this is the start of 13 March.
        nav.pop(QDateTime(QDate(2025, 3, 13), QTime()));
        await(std::move(picking));
        QTRY_COMPARE(t.server.count("GET", "/api/work-sessions"), 2);
        QTRY_VERIFY(!screen.s.loading());
        QCOMPARE(screen.s.dayText(), QString("13 March 2025, Thursday"));
        // Her session of the 13th starts at 04:00 UTC, which is 09:00, and has no check-out, so
        // she reads as at work.
        QCOMPARE(shown(screen.s).at(1), QString("Dilnoza|D|09:00|—|ishda"));

        auto dismissed = screen.s.pickAnotherDay();
        // Popping without a value is a dismissal. The events are drained before counting so that a
        // reload started late would still be noticed.
        nav.pop();
        await(std::move(dismissed));
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("GET", "/api/work-sessions"), 2);

        // A day in another year shows that the query follows the picked day and not the clock.
        auto earlier = screen.s.pickAnotherDay();
        nav.pop(QDateTime(QDate(2024, 12, 31), QTime()));
        await(std::move(earlier));
        QTRY_COMPARE(t.server.count("GET", "/api/work-sessions"), 3);
        QCOMPARE(t.server.last().queryValue("month"), QString("2024-12"));
    }

    // A month that cannot be read is the error with "Qayta urinish", not
    // "Xodim yo'q"; an empty month is.
    void failedRead()
    {
        TestContext t;
        // A string where the list of employees belongs makes the whole read fail, even though the
        // data part is well formed.
        t.server.on("GET", "/api/work-sessions",
                    FakeReply::json(QJsonObject{{"employees", "x"}, {"data", QJsonArray{}}}));
        Screen screen(t);
        QCOMPARE(screen.s.status(), QString("failed"));
        serveMonth(t, QJsonObject{{"employees", QJsonArray{}}, {"data", QJsonArray{}}});
        screen.s.retry();
        QTRY_COMPARE(screen.s.status(), QString("empty"));
    }

    void session_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("prefill");
        QTest::addColumn<QVariantMap>("answer");
        // Holds the status code, one space and the body, which the POST handler splits apart
        // again.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QJsonObject>("sent");
        QTest::addColumn<QString>("message"); // "" when the day reloads silently
        QTest::newRow("trimmed, empty departure")
            << 0 << QStringList{"Aziz — 2025-03-14", "08:30", ""}
            << QVariantMap{{"checkIn", " 08:30 "}, {"checkOut", ""}} << "200 {}"
            << QJsonObject{{"userId", "U1"}, {"day", "2025-03-14"}, {"checkIn", "08:30"}, {"checkOut", ""}}
            << "";
        // The check-in "8" is sent as typed: the server judges it, and its own error text becomes
        // the message.
        QTest::newRow("refused")
            << 1 << QStringList{"Dilnoza — 2025-03-14", "08:30", "18:05"}
            << QVariantMap{{"checkIn", "8"}, {"checkOut", "18:05"}} << R"(400 {"error":"X"})"
            << QJsonObject{{"userId", "U2"}, {"day", "2025-03-14"}, {"checkIn", "8"}, {"checkOut", "18:05"}}
            << "X";
        // The title reads "— — 2025-03-14" because the first dash stands for the missing name and
        // the second is the separator. An employee without a session can still be edited, with
        // both times empty.
        QTest::newRow("no session, server fault")
            << 2 << QStringList{"— — 2025-03-14", "", ""} << QVariantMap{{"checkIn", ""}, {"checkOut", ""}}
            << "503 {}"
            << QJsonObject{{"userId", "U3"}, {"day", "2025-03-14"}, {"checkIn", ""}, {"checkOut", ""}}
            << "Server xatosi — keyinroq urinib ko'ring";
    }
    void session()
    {
        QFETCH(int, row);
        QFETCH(QStringList, prefill);
        QFETCH(QVariantMap, answer);
        QFETCH(QString, reply);
        QFETCH(QJsonObject, sent);
        QFETCH(QString, message);
        TestContext t;
        serveMonth(pinned(t));
        t.server.on("POST", "/api/work-sessions", [reply](const RecordedRequest &) {
            // Splits at the first space only, so spaces inside the body survive: "200 {}" gives
            // status 200 and body {}.
            const int space = reply.indexOf(' ');
            return FakeReply::text(reply.left(space).toInt(), reply.mid(space + 1).toUtf8(),
                                   "application/json");
        });
        Screen screen(t);
        auto editing = screen.s.editSession(row);
        QCOMPARE(topRoute(t), QStringLiteral("WorkSessionDialog.qml"));
        const QVariantMap props = t->get<Navigator>().routes().last().properties;
        QCOMPARE((QStringList{props.value("title").toString(), props.value("checkIn").toString(),
                              props.value("checkOut").toString()}),
                 prefill);
        t->get<Navigator>().pop(answer);
        await(std::move(editing));
        const auto posts = t.server.requestsTo("POST", "/api/work-sessions");
        // A failed check returns from the test here, so last() is not reached on an empty list.
        // Only the last request is compared, not how many there were.
        QVERIFY(!posts.isEmpty());
        QCOMPARE(posts.last().json.toObject(), sent);
        QVERIFY(posts.last().hasHeader("Idempotency-Key"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), message);
        // A reload may still be on its way after the edit completes, so the count below is taken
        // once the network is quiet.
        QTRY_VERIFY(networkIdle(t));
        // Two reads are the first load and the reload after an accepted edit; a failed edit leaves
        // just the first.
        QCOMPARE(t.server.count("GET", "/api/work-sessions"), message.isEmpty() ? 2 : 1);
    }

    // Whole numbers are clamped to 20 to 5000, so 10 becomes 20 and 99999 becomes 5000. Text that
    // is not a whole number gives 150, as does one too large to parse: it falls back instead of
    // being clamped to 5000.
    void radius_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent");
        QTest::newRow("below") << "10" << 20;
        QTest::newRow("above") << "99999" << 5000;
        QTest::newRow("fraction") << "12.5" << 150;
        QTest::newRow("empty") << "" << 150;
        QTest::newRow("blanks around") << " 300 " << 300;
        QTest::newRow("words") << "yuz" << 150;
        QTest::newRow("huge") << "99999999999999999999999" << 150;
    }
    void radius()
    {
        QFETCH(QString, typed);
        QFETCH(int, sent);
        QCOMPARE(GeoSettingsForm::radiusOf(typed), sent);
    }

    // The dialog opens with what the organisation has, the point comes from
    // this computer, and what is saved is said.
    void geoSettings_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << "200"
                               << "Geo-davomat sozlandi";
        QTest::newRow("201 is not the answer") << "201"
                                               << "Saqlanmadi";
        QTest::newRow("refused") << "403"
                                 << "Saqlanmadi";
    }
    void geoSettings()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        TestContext t;
        serveMonth(t);
        ScriptedPosition &position = scriptPosition(t);
        // The radius of 150.9 must appear as 150, which tells truncation from rounding, and there
        // are no coordinates, so the form starts without a point.
        t.server.on("GET", "/api/organization",
                    FakeReply::json(QJsonObject{
                        {"data", QJsonObject{{"geoAttendance", false}, {"workRadiusM", 150.9}}}}));
        t.server.on("PATCH", "/api/organization",
                    FakeReply::json(reply.toInt(), QJsonObject{{"data", QJsonObject{}}}));
        Screen screen(t);
        QCoro::Task<> opening;
        GeoSettingsForm *form = openGeo(t, screen.s, opening);
        QVERIFY(form);
        QCOMPARE(form->enabled(), false);
        QCOMPARE(form->pointText(), QString("Lokatsiya belgilanmagan"));
        QCOMPARE(form->radiusText(), QString("150"));

        position.answer = GeoPoint{41.311081, 69.240562};
        await(form->locateHere());
        // The text is cut to five decimals for display, while the request below must carry the
        // full 41.311081 and 69.240562.
        QCOMPARE(form->pointText(), QString("41.31108, 69.24056"));
        QVERIFY(!form->busy());
        form->setEnabled(true);
        // Popping with true is what confirms the dialog; the PATCH goes out after that, while the
        // opening coroutine is awaited.
        t->get<Navigator>().pop(true);
        await(std::move(opening));
        const auto patches = t.server.requestsTo("PATCH", "/api/organization");
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().json.toObject(), (QJsonObject{{"geoAttendance", true},
                                                               {"workLat", 41.311081},
                                                               {"workLng", 69.240562},
                                                               {"workRadiusM", 150}}));
        QVERIFY(patches.first().hasHeader("Idempotency-Key"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), message);
    }

    // Settings that cannot be read open no dialog: saving its defaults would
    // switch geolocation attendance off for the whole organisation.
    void geoSettingsUnread()
    {
        TestContext t;
        serveMonth(t);
        t.server.on("GET", "/api/organization", FakeReply::json(500, QJsonObject{}));
        Screen screen(t);
        // This can be awaited directly because no dialog opens to hold the coroutine up. Depth 1
        // then means that only the base route is there.
        await(screen.s.openGeo());
        QCOMPARE(t->get<Navigator>().depth(), 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()), AttendanceScreenState::kSettingsUnread);
        QCOMPARE(t.server.count("PATCH", "/api/organization"), 0);
    }

    // No position (refused, switched off, timed out) keeps the point and
    // says nothing; an answer after the dialog closed changes nothing.
    void noPosition()
    {
        TestContext t;
        serveMonth(t);
        ScriptedPosition &position = scriptPosition(t);
        t.server.on(
            "GET", "/api/organization",
            FakeReply::json(QJsonObject{
                {"data", QJsonObject{{"geoAttendance", true}, {"workLat", 41.5}, {"workLng", 69.25}}}}));
        Screen screen(t);
        QCoro::Task<> opening;
        GeoSettingsForm *form = openGeo(t, screen.s, opening);
        QVERIFY(form);
        QCOMPARE(form->pointText(), QString("41.50000, 69.25000"));
        // The count is taken before locating, so the later comparison catches a new message
        // whatever was said earlier.
        const int said = t->get<Snackbar>().history().size();
        await(form->locateHere());
        QCOMPARE(form->pointText(), QString("41.50000, 69.25000"));
        QVERIFY(!form->busy());
        QCOMPARE(t->get<Snackbar>().history().size(), said);

        // From here the provider holds its answer back, which keeps the form busy long enough to
        // press again and to close the dialog.
        position.late = true;
        form->locate();
        QVERIFY(form->busy());
        // A second press while one runs asks nothing more.
        form->locate();
        // One request came from locateHere() above and one from the first locate(); the second
        // locate() added none.
        QCOMPARE(position.asked, 2);
        t->get<Navigator>().pop();
        await(std::move(opening));
        // The answer arrives after the dismissal, and draining the events lets the suspended
        // coroutine run before the check that nothing was saved. The form is not touched after the
        // pop.
        position.release(GeoPoint{1, 2});
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("PATCH", "/api/organization"), 0);
    }

    // The real layer on Qt's NMEA provider reading a recorded fix.
    void nmeaPosition()
    {
        const QString file = qEnvironmentVariable("DORVEXA_NMEA");
        // The variable must name an existing file; without it the test fails and is not skipped.
        QVERIFY(QFile::exists(file));
        // Qt Positioning hides providers marked untestable (NMEA among them)
        // from a process that QtTest runs.
        const QByteArray testlib = qgetenv("QT_QTESTLIB_RUNNING");
        qunsetenv("QT_QTESTLIB_RUNNING");
        // The guard puts the variable back on every way out, including the early return of a
        // failed check, so later tests see the environment unchanged.
        const auto restore = qScopeGuard([testlib] { qputenv("QT_QTESTLIB_RUNNING", testlib); });
        PositionProvider provider(QStringLiteral("nmea"), QVariantMap{{QStringLiteral("nmea.source"), file}});
        const std::optional<GeoPoint> point = await(provider.currentPosition());
        QVERIFY(point);
        // Compared as text with six decimals, since NMEA gives degrees and minutes and the
        // conversion need not yield exactly the same double.
        QCOMPARE(QString::number(point->latitude, 'f', 6), QString("41.311081"));
        QCOMPARE(QString::number(point->longitude, 'f', 6), QString("69.240562"));

        // A provider name that Qt does not know ends as an empty answer, the same as having no
        // position.
        PositionProvider unknown(QStringLiteral("no-such-provider"), {});
        QVERIFY(!await(unknown.currentPosition()));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(AttendanceTest)
#include "test_attendance.moc"
