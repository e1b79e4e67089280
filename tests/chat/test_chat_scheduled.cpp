/*
 * Exercises scheduled messages from the conversation screen's state down to the requests it sends.
 * Scheduling and listing are tasks that pause at a sheet or picker: a test starts one, answers the
 * route on top, and awaits the task to see the request, draft and snack it leaves. The last test
 * loads the pending sheet by itself and drives its retry after a failed read. Expected times rest
 * on the process running in Tashkent time.
 */
#include "chat_fixture.h"
#include "conversation_fixture.h"
#include "failed_read_view.h"
#include "features/chat/chat_conversation_screen_state.h"
#include "features/chat/chat_scheduled_state.h"
#include "qml_harness.h"
#include "ui/kit_dialogs.h"

using namespace chat;

// Scheduled messages: the time sent, the choices, the pending list and its
// sheet, in Tashkent (UTC+5).
class ChatScheduledTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected times below are fixed strings, so another time zone would fail them all; this
    // check names the cause first.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tashkent")); }

    // A local day and time goes as UTC with milliseconds; the list shows it
    // back in local time.
    void scheduledTimes()
    {
        // 09:30 less the five hours of UTC+5 is 04:30 UTC on the same day; localMoment() below
        // takes the same string back to 09:30.
        QCOMPARE(ChatConversationScreenState::utcIso(QDate(2025, 3, 5), QTime(9, 30)),
                 QString("2025-03-05T04:30:00.000Z"));
        QCOMPARE(ChatConversationScreenState::localMoment("2025-03-05T04:30:00.000Z"),
                 QString("2025-03-05 09:30"));
        // Text that is no date gives an empty string, not an error or the raw text.
        QCOMPARE(ChatConversationScreenState::localMoment("soon"), QString());
    }

    // Scheduling: a time, online, a refusal, a cancelled time picker.
    void schedule_data()
    {
        QTest::addColumn<QString>("choice");
        // Read in the "time" rows alone: false closes the time picker without a value after a day
        // has been chosen.
        QTest::addColumn<bool>("pickTime");
        QTest::addColumn<int>("status");
        // A null value means that no request may be sent at all.
        QTest::addColumn<QJsonValue>("sentBody");
        QTest::addColumn<QString>("draftAfter");
        QTest::addColumn<QString>("snack");
        // The draft " t " is sent trimmed as "t", and the time 09:30 on 5 March as 04:30 UTC.
        // Success empties the draft.
        QTest::newRow("time") << "time" << true << 200
                              << QJsonValue(QJsonObject{{"text", "t"},
                                                        {"kind", "TEXT"},
                                                        {"scheduledFor", "2025-03-05T04:30:00.000Z"},
                                                        {"sendWhenOnline", false}})
                              << ""
                              << "Rejalashtirildi";
        // Without a time the body has no scheduledFor key at all, and sendWhenOnline alone says
        // when to send.
        QTest::newRow("online") << "online" << false << 200
                                << QJsonValue(
                                       QJsonObject{{"text", "t"}, {"kind", "TEXT"}, {"sendWhenOnline", true}})
                                << ""
                                << "Online bo'lganda yuboriladi";
        // Even a 201 counts as a refusal here, just like the 400 below. The draft comes back as
        // typed, spaces included, so nothing the user wrote is lost.
        QTest::newRow("201") << "online" << false << 201
                             << QJsonValue(
                                    QJsonObject{{"text", "t"}, {"kind", "TEXT"}, {"sendWhenOnline", true}})
                             << " t "
                             << "Rejalashtirilmadi";
        QTest::newRow("400") << "online" << false << 400
                             << QJsonValue(
                                    QJsonObject{{"text", "t"}, {"kind", "TEXT"}, {"sendWhenOnline", true}})
                             << " t "
                             << "Rejalashtirilmadi";
        // Giving up at the time picker leaves everything as it was: no request, the draft
        // untouched and no snack.
        QTest::newRow("time cancelled") << "time" << false << 200 << QJsonValue() << " t " << QString();
    }
    void schedule()
    {
        QFETCH(QString, choice);
        QFETCH(bool, pickTime);
        QFETCH(int, status);
        QFETCH(QJsonValue, sentBody);
        QFETCH(QString, draftAfter);
        QFETCH(QString, snack);
        TestContext t;
        // Fixes "now" at 1 March 2025, 14:07, which the pickers are expected to open on. The clock
        // is set before restart() so that what is built afterwards uses it.
        t.clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 1), QTime(14, 7), Qt::LocalTime));
        t.restart();
        t.server.on("POST", "/api/chat/channels/c1/schedule",
                    FakeReply::json(status, QJsonObject{{"data", QJsonObject{}}}));
        Screen s(t);
        s.state.editDraft(" t ");
        // Held and not awaited yet: the task stands still at each sheet until replyTo() answers,
        // so awaiting it here would never return.
        auto scheduling = s.state.scheduleTask();
        QVERIFY(replyTo(t, ChatConversationScreenState::scheduleSheetUrl(), choice));
        if (choice == "time") {
            QTRY_COMPARE(topRouteFile(t), KitDialogs::datePickerUrl().fileName());
            const auto props = t->get<Navigator>().routes().last().properties;
            QCOMPARE(props.value("day").toDateTime().date(), QDate(2025, 3, 1));
            // The day comes back as midnight of 5 March; the hour is added by the time picker's
            // answer.
            QVERIFY(replyTo(t, KitDialogs::datePickerUrl(), QDateTime(QDate(2025, 3, 5), QTime(0, 0))));
            QTRY_COMPARE(topRouteFile(t), KitDialogs::timePickerUrl().fileName());
            const auto timeProps = t->get<Navigator>().routes().last().properties;
            QCOMPARE(timeProps.value("hour").toInt(), 14);
            QCOMPARE(timeProps.value("minute").toInt(), 7);
            // An invalid QVariant is what a picker closed without a choice returns.
            QVERIFY(replyTo(t, KitDialogs::timePickerUrl(), pickTime ? QVariant("09:30") : QVariant()));
        }
        await(std::move(scheduling));
        const auto sent = t.server.requestsTo("POST", "/api/chat/channels/c1/schedule");
        QCOMPARE(sent.size(), sentBody.isNull() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(sent.at(0).json, sentBody);
            // The key accompanies the POST so that a repeated send can be told from a second
            // message.
            QVERIFY(sent.at(0).hasHeader("Idempotency-Key"));
        }
        QCOMPARE(s.state.draft(), draftAfter);
        QCOMPARE(lastSnack(t->get<Snackbar>()), snack);
    }

    // The pending list: its text (even an empty one) or "—" without one, the
    // local time or "Online bo'lganda"; the bin cancels at once; an empty list
    // only says so; a failed read is no empty list: the sheet opens on its error.
    void scheduledList()
    {
        TestContext t;
        // The three items cover the cases: s1 has a text and a time, s2 has a null text and both a
        // time and the online flag, s3 has an empty text and neither.
        t.server.on("GET", "/api/chat/channels/c1/schedule",
                    data(QJsonArray{QJsonObject{{"id", "s1"},
                                                {"text", "Ertaga"},
                                                {"scheduledFor", "2025-03-05T04:30:00.000Z"},
                                                {"sendWhenOnline", false}},
                                    QJsonObject{{"id", "s2"},
                                                {"text", QJsonValue::Null},
                                                {"scheduledFor", "2025-03-05T04:30:00.000Z"},
                                                {"sendWhenOnline", true}},
                                    QJsonObject{{"id", "s3"}, {"text", ""}}}));
        t.server.on("DELETE", "/api/chat/scheduled/s1", data(QJsonObject{}));
        Screen s(t);
        // Remembered so that the test can tell after each of the three listings that no sheet was
        // left open or opened again.
        const int base = t->get<Navigator>().depth();
        auto listing = s.state.scheduledListTask();
        QTRY_COMPARE(topRouteFile(t), QString("ChatScheduledSheet.qml"));
        const QVariantList items = t->get<Navigator>().routes().last().properties.value("items").toList();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).toMap().value("text").toString(), QString("Ertaga"));
        QCOMPARE(items.at(0).toMap().value("when").toString(), QString("2025-03-05 09:30"));
        QCOMPARE(items.at(1).toMap().value("text").toString(), QString("—"));
        // The online flag wins over scheduledFor, which s2 also carries.
        QCOMPARE(items.at(1).toMap().value("when").toString(), QString("Online bo'lganda"));
        // An empty text is a text: only a message without one reads "—".
        QCOMPARE(items.at(2).toMap().value("text").toString(), QString(""));
        // With neither a time nor the flag there is nothing to show, so the line stays empty.
        QCOMPARE(items.at(2).toMap().value("when").toString(), QString(""));
        // Closing the sheet with an id as its result is the request to cancel that message; the
        // waiting task then sends the DELETE.
        t->get<Navigator>().pop(QString("s1"));
        await(std::move(listing));
        QCOMPARE(t.server.count("DELETE", "/api/chat/scheduled/s1"), 1);
        QVERIFY(t.server.requestsTo("DELETE", "/api/chat/scheduled/s1").at(0).hasHeader("Idempotency-Key"));
        QCOMPARE(t->get<Navigator>().depth(), base);

        // Registering the same route again replaces its answer, so one screen goes through a full,
        // an empty and a failing list.
        t.server.on("GET", "/api/chat/channels/c1/schedule", data(QJsonArray{}));
        await(s.state.scheduledListTask());
        QCOMPARE(t->get<Navigator>().depth(), base);
        QCOMPARE(lastSnack(t->get<Snackbar>()), ChatScheduledState::kNone);

        t.server.on("GET", "/api/chat/channels/c1/schedule", FakeReply::text(500, "{}"));
        // The count is kept because the error belongs in the sheet: a failed read must not add a
        // snack as well.
        const int said = t->get<Snackbar>().history().size();
        auto failed = s.state.scheduledListTask();
        QTRY_COMPARE(topRouteFile(t), QString("ChatScheduledSheet.qml"));
        const QVariantMap shown = t->get<Navigator>().routes().last().properties;
        QCOMPARE(shown.value("failed"), QVariant(true));
        QCOMPARE(shown.value("channelId"), QVariant("c1"));
        // The list is empty here too, so `failed` is the one thing that tells the sheet an unread
        // list from one with nothing in it.
        QCOMPARE(shown.value("items").toList(), QVariantList());
        QCOMPARE(t->get<Snackbar>().history().size(), said);
        // Closing without an id lets the task finish, which the await below depends on.
        t->get<Navigator>().pop();
        await(std::move(failed));
        QCOMPARE(t->get<Navigator>().depth(), base);
    }

    // The sheet opened on a failed read shows the error with "Qayta urinish",
    // not "Rejalashtirilgan xabar yo'q"; the retry reads the channel's list.
    void scheduledSheetAfterAFailedRead_data()
    {
        QTest::addColumn<FakeReply>("retried");
        QTest::addColumn<QString>("shows"); // after the retry
        QTest::newRow("pending") << data(QJsonArray{QJsonObject{{"id", "s1"}, {"text", "Ertaga"},
                                                                {"sendWhenOnline", true}}})
                                 << "scheduled_s1";
        QTest::newRow("none pending") << data(QJsonArray{}) << "stateEmpty";
        QTest::newRow("failed again") << FakeReply::text(500, "{}") << "stateError";
    }
    void scheduledSheetAfterAFailedRead()
    {
        QFETCH(FakeReply, retried);
        QFETCH(QString, shows);
        TestContext t;
        QmlHarness qml;
        t->attach(&qml.engine);
        // The sheet is loaded directly with the properties a failed read passes to it, so no
        // conversation screen takes part and the retry has to be the sheet's own.
        QVERIFY2(qml.load("import QtQuick\nimport Dorvexa.Chat\n"
                          "Item { ChatScheduledSheet { anchors.bottom: parent.bottom; width: parent.width;"
                          " channelId: \"c1\"; failed: true } }"),
                 qml.why());
        QString why;
        QTRY_VERIFY2(showsFailedRead(&qml.window, {ChatScheduledState::kNone}, &why), qPrintable(why));
        QVERIFY(!findItem(&qml.window, "scheduledList"));
        // Opening with `failed` set must not read the list by itself; the first request comes from
        // the retry button.
        QCOMPARE(t.server.count("GET", "/api/chat/channels/c1/schedule"), 0);

        t.server.on("GET", "/api/chat/channels/c1/schedule", retried);
        qml.click(findItem(&qml.window, "stateRetry"));
        // The request has to be seen and finished before the sheet is examined. In the "failed
        // again" row "stateError" is on screen before the click too, so an earlier look would
        // accept the old error.
        QTRY_COMPARE(t.server.count("GET", "/api/chat/channels/c1/schedule"), 1);
        QTRY_VERIFY(networkIdle(t));
        QTRY_VERIFY(findItem(&qml.window, shows));
        if (shows == u"stateEmpty")
            QCOMPARE(findItem(&qml.window, shows)->property("text").toString(), ChatScheduledState::kNone);
        if (shows == u"scheduled_s1") {
            // A successful retry must swap the error for the list, not show both.
            QVERIFY(findItem(&qml.window, "scheduledList"));
            QVERIFY(!findItem(&qml.window, "stateError"));
        }
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(ChatScheduledTest)
#include "test_chat_scheduled.moc"
