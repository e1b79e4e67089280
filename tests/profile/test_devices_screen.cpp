/*
 * Tests the state behind the devices page without a window: how a last-seen time turns into words,
 * how server rows become display rows, and how signing a device out runs from question to reload.
 * The fake server answers from a shared array that the DELETE handler can shorten, so a reload
 * shows the effect of a sign-out. Loading and removing are coroutines; a removal stops at its
 * dialog until the test pops that route with an answer, and is then awaited to its end.
 */
#include "features/profile/devices_screen_state.h"
#include "profile_fixture.h"

using namespace profile;

namespace {
// The fixed "now" for all ages, in UTC. The row with an offset counts from it: 16:30 at +05:00 is
// 11:30 UTC, thirty minutes before 12:00.
const QDateTime kNow = QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);

// Name, platform and last-seen are QJsonValue so that a row can send null or the wrong type.
QJsonObject device(const QString &id, const QJsonValue &name, const QJsonValue &platform, bool current,
                   const QJsonValue &lastSeen)
{
    return {
        {"id", id}, {"name", name}, {"platform", platform}, {"current", current}, {"lastSeenAt", lastSeen}};
}

// The server's devices, answered to every list request.
void serveDevices(TestContext &t, std::shared_ptr<QJsonArray> devices)
{
    // The handler holds its own shared pointer and reads the array at each request, so the array
    // lives as long as it is needed and a later change shows in the next reply.
    t.server.on("GET", "/api/devices", [devices](const RecordedRequest &) {
        return FakeReply::json(QJsonObject{{"data", *devices}});
    });
}

QStringList ids(DevicesScreenState &s)
{
    QStringList out;
    for (const DeviceRow &d : s.devices()->items())
        out << d.id;
    return out;
}
} // namespace

class DevicesScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relativeTime_data()
    {
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<QString>("shown");
        // Seconds before kNow; a negative number gives a time after it.
        const auto ago = [](qint64 secs) { return kNow.addSecs(-secs).toString(Qt::ISODateWithMs); };
        QTest::newRow("89 s") << ago(89) << "hozir faol";
        // "Active now" ends at 90 seconds, not at a full minute. From there whole units are cut,
        // not rounded: 90 / 60 gives 1 minute, and 47 h / 24 below gives 1 day.
        QTest::newRow("90 s") << ago(90) << "1 daq oldin";
        QTest::newRow("59 min 59 s") << ago(59 * 60 + 59) << "59 daq oldin";
        QTest::newRow("60 min") << ago(3600) << "1 soat oldin";
        QTest::newRow("3 h 59 min") << ago(3 * 3600 + 59 * 60) << "3 soat oldin";
        QTest::newRow("23 h 59 min") << ago(23 * 3600 + 59 * 60) << "23 soat oldin";
        QTest::newRow("24 h") << ago(24 * 3600) << "1 kun oldin";
        QTest::newRow("30 h") << ago(30 * 3600) << "1 kun oldin";
        QTest::newRow("47 h") << ago(47 * 3600) << "1 kun oldin";
        // Two hours ahead, as from a clock that runs fast: shown as active, never as a negative
        // age.
        QTest::newRow("in the future") << ago(-7200) << "hozir faol";
        // Offsets and local times are converted before the difference is taken.
        QTest::newRow("with an offset") << "2025-03-10T16:30:00+05:00"
                                        << "30 daq oldin";
        // A missing or unreadable time gives an empty text, so the row shows no age at all.
        QTest::newRow("missing") << ""
                                 << "";
        QTest::newRow("not a time") << "kecha"
                                    << "";
    }
    void relativeTime()
    {
        QFETCH(QString, lastSeen);
        QFETCH(QString, shown);
        QCOMPARE(DevicesScreenState::relativeTime(lastSeen, kNow), shown);
    }

    // What each row shows, from what the server sent.
    void rows()
    {
        TestContext t;
        // The clock is swapped and the context restarted before the screen state is built, so ages
        // count from kNow: 10 s gives "hozir faol", 7200 s gives "2 soat oldin".
        t.clock = std::make_shared<FixedClock>(kNow);
        t.restart();
        // The last three rows are faulty on purpose. A null or numeric name falls back to
        // "Qurilma", an absent platform to the smartphone icon, and a null or unreadable time to
        // an empty subtitle.
        auto list = std::make_shared<QJsonArray>(
            QJsonArray{device("a", "Kassa 1", "windows", true, kNow.addSecs(-10).toString(Qt::ISODate)),
                       device("b", QJsonValue::Null, "ios", false, QJsonValue::Null),
                       device("c", 7, "android", false, kNow.addSecs(-7200).toString(Qt::ISODate)),
                       device("d", "Planshet", QJsonValue::Null, false, "yesterday")});
        serveDevices(t, list);
        DevicesScreenState s(t.ctx());
        await(s.loadTask());
        QVERIFY(!s.loading());
        QStringList shown;
        for (const DeviceRow &d : s.devices()->items())
            shown << QStringList{d.id, d.name, d.icon, d.current ? "current" : "other", d.subtitle}.join('|');
        QCOMPARE(shown,
                 (QStringList{"a|Kassa 1|desktop_windows|current|hozir faol", "b|Qurilma|phone_iphone|other|",
                              "c|Qurilma|smartphone|other|2 soat oldin", "d|Planshet|smartphone|other|"}));
    }

    void remove_data()
    {
        QTest::addColumn<QVariant>("answer");
        // Either "drop" for a broken connection, or a status, a space and the body.
        QTest::addColumn<QString>("reply"); // of the DELETE, "" when none is expected
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("after"); // the list shown afterwards
        QTest::newRow("signed out") << QVariant(true) << "200 {}" << QStringList{"Qurilma chiqarildi"}
                                    << QStringList{"a"};
        QTest::newRow("refused") << QVariant(true) << R"(404 {"error":"E"})" << QStringList{"Xato"}
                                 << QStringList{"a", "b/2"};
        QTest::newRow("transport fault")
            << QVariant(true) << "drop" << QStringList{"Xato"} << QStringList{"a", "b/2"};
        QTest::newRow("Bekor") << QVariant(false) << "" << QStringList{} << QStringList{"a", "b/2"};
        // An invalid QVariant is what a dialog dismissed without a button returns; it must count
        // as no.
        QTest::newRow("Escape or a tap outside")
            << QVariant() << "" << QStringList{} << QStringList{"a", "b/2"};
    }
    // Asks first, signs out only on yes, and reloads after a success.
    void remove()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, reply);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, after);
        TestContext t;
        SnackLog snacks(t);
        auto list = std::make_shared<QJsonArray>(
            QJsonArray{device("a", "Kassa", "windows", true, QJsonValue::Null),
                       device("b/2", "Telefon", "ios", false, QJsonValue::Null)});
        serveDevices(t, list);
        t.server.onPrefix("DELETE", "/api/devices/", [list, reply](const RecordedRequest &) {
            // Only a successful DELETE shortens the server's list, so "b/2" goes from the screen
            // through the reload. After a refusal it is still there.
            if (reply.startsWith("200"))
                list->removeAt(1);
            if (reply == "drop")
                return FakeReply::drop();
            // Splits at the first space: "404 {"error":"E"}" gives status 404 and the rest as the
            // body.
            const int space = reply.indexOf(' ');
            return FakeReply::text(reply.left(space).toInt(), reply.mid(space + 1).toUtf8(),
                                   "application/json");
        });
        DevicesScreenState s(t.ctx());
        await(s.loadTask());
        // Runs up to the dialog and waits there, so the route can be checked at once. Index 1 is
        // the second row, "b/2".
        auto removing = s.removeTask(1);
        QCOMPARE(topRoute(t), QStringLiteral("DeviceRemoveDialog.qml"));
        QCOMPARE(
            t->get<Navigator>().routes().last().properties.value("text").toString(),
            QStringLiteral("«Telefon» ilovadan chiqarilsinmi? O'sha qurilma bir necha soniyada chiqadi."));
        // The popped value is the answer the waiting task gets; awaiting the task before this line
        // would never end.
        t->get<Navigator>().pop(answer);
        await(std::move(removing));

        const auto sent = t.server.requestsTo("DELETE", "/api/devices/b/2");
        QCOMPARE(sent.isEmpty(), reply.isEmpty());
        // The slash in the id has to be sent as %2F, or "b/2" would read as two path segments. The
        // raw path is compared because a decoded one looks the same either way.
        if (!reply.isEmpty())
            QCOMPARE(sentPath(t), QStringLiteral("/api/devices/b%2F2"));
        QCOMPARE(snacks.texts, messages);
        QCOMPARE(ids(s), after);
        // One read from loadTask(), and a second only after a success.
        QCOMPARE(t.server.count("GET", "/api/devices"),
                 messages == QStringList{"Qurilma chiqarildi"} ? 2 : 1);
    }

    // A failed list is not an empty one.
    void failedLoad()
    {
        TestContext t;
        t.server.on("GET", "/api/devices", FakeReply::drop());
        DevicesScreenState s(t.ctx());
        await(s.loadTask());
        QVERIFY(!s.loading());
        // No rows is also what an account without devices gives; the status and the error text
        // tell the two apart.
        QCOMPARE(s.devices()->count(), 0);
        QCOMPARE(s.status(), QString("failed"));
        QCOMPARE(s.error(), ScreenState::kLoadFailedText);
    }

private:
    // The undecoded path of the first DELETE, or an empty string if none was sent.
    static QString sentPath(TestContext &t)
    {
        for (const RecordedRequest &r : t.server.requests)
            if (r.method == "DELETE")
                return QString::fromUtf8(r.rawPathAndQuery);
        return {};
    }
};

QTEST_MAIN(DevicesScreenTest)
#include "test_devices_screen.moc"
