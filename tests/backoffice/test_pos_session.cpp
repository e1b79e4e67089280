/*
 * Drives PosSessionController with canned shift and point replies, stored points and a secure
 * store, and checks the session it publishes. Many cases seed points, a saved id and replies,
 * restart the context, and let a fresh controller restore from what was seeded, so the seeding has
 * to come before the restart. Tests await settled() so that the background restore cannot overlap
 * what they compare. The published session and the saved id are checked separately, because a
 * selection has to change both. Other cases cover decoding of the shift reply, copying of a
 * session, and a QML view that follows the controller.
 */
#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/session_endpoints.h"
#include "backoffice/strict_json.h"
#include "core/secure_store.h"
#include "data/db/app_database.h"
#include "replies.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
namespace {
// The two arg() calls run one after the other, so an id that itself contained "%2" would be filled
// in with the number. The ids used here are plain, such as "s-A".
FakeReply shiftOf(const QString &id, int number, int delayMs = 0)
{
    return replyOf(
        QStringLiteral(R"(200 {"data":{"id":"%1","number":%2,"retailPointId":"x"}})").arg(id).arg(number),
        delayMs);
}

// Name and warehouse id are built the same way as in storePoints(), so a point passed to
// selectPoint() looks like the stored row with the same id.
RetailPoint point(const QString &id)
{
    return RetailPoint{id, "Do'kon " + id, "w-" + id, {}, {}, {}, {}, {}};
}

// Writes straight to the database, so a test can have points stored without any fetch from the
// server.
void storePoints(TestContext &t, const QStringList &ids)
{
    QList<RetailPointsCompanion> rows;
    for (const QString &id : ids)
        rows << RetailPointsCompanion::insert(id, "Do'kon " + id, "w-" + id);
    await(t->get<AppDatabase>().upsertPoints(rows));
}

// Every shift read answers by point: "<id>" -> shift "s-<id>", number 1.
void serveShifts(TestContext &t, QHash<QString, int> delays = {}, QSet<QString> down = {})
{
    // The handler captures both containers by value because it answers requests long after this
    // function has returned. A point missing from delays gets value() of 0 and is answered at
    // once.
    t.server.on("GET", "/api/retail-shifts", [delays, down](const RecordedRequest &r) {
        const QString id = r.queryValue("pointId");
        if (down.contains(id))
            return replyOf("500 {}");
        return shiftOf("s-" + id, 1, delays.value(id));
    });
}

// The shell's start on a cold start: pick the first stored point only when
// the restore found none.
QCoro::Task<> shellBootstrap(AppContext &ctx)
{
    PosSessionController &c = ctx.get<PosSessionController>();
    // Waiting for the restore first matters: a check made earlier would see the empty session and
    // replace the saved point with the first one in the list.
    const PosSession restored = co_await c.settled();
    if (restored.hasPoint())
        co_return;
    const QList<RetailPoint> points = co_await CatalogSync::of(ctx).syncPoints();
    // The controller is taken from the context again after the sync, so the selection goes to the
    // instance the context holds by then. An empty list selects nothing and leaves the session
    // without a point.
    if (!points.isEmpty())
        co_await ctx.get<PosSessionController>().selectPoint(points.first());
}

// Reads the store itself and not the controller, so a test can tell a point that was merely
// published from one that was also saved.
std::optional<QString> savedId(TestContext &t)
{
    return await(t->secureStore().readPointId());
}
} // namespace

namespace QTest {
// QCOMPARE prints sessions through this when they differ. The text must be allocated with qstrdup
// because Qt Test frees it with delete[]. It shows ids alone, so sessions that differ in another
// field print alike.
template <> char *toString(const PosSession &s)
{
    return qstrdup(QStringLiteral("PosSession(%1, %2)").arg(s.pointId(), s.shiftId()).toUtf8().constData());
}
} // namespace QTest


namespace test_pos_session {
class PosSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activeShift_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("outcome"); // shift id, "none", or "throws"
        // The fractional number shows that it is truncated and not rounded: 4.9 is expected back
        // as 4.
        QTest::newRow("open shift") << R"(200 {"data":{"id":"s1","number":4.9}})"
                                    << "s1";
        QTest::newRow("data null") << R"(200 {"data":null})"
                                   << "none";
        QTest::newRow("no data") << "200 {}"
                                 << "none";
        // A 404 counts as "no open shift" even though it carries an error text, while the 500
        // below has to throw. Callers can thus tell an absent shift from a failed read.
        QTest::newRow("refused") << R"(404 {"error":"Topilmadi"})"
                                 << "none";
        QTest::newRow("server error") << "500 {}"
                                      << "throws";
        QTest::newRow("transport fault") << "drop"
                                         << "throws";
        // A shift with a numeric id is rejected rather than converted to the text "5".
        QTest::newRow("data not a shift") << R"(200 {"data":{"id":5,"number":1}})"
                                          << "throws";
        QTest::newRow("data a list") << R"(200 {"data":[]})"
                                     << "throws";
    }
    void activeShift()
    {
        QFETCH(QString, reply);
        QFETCH(QString, outcome);
        TestContext t;
        t.server.on("GET", "/api/retail-shifts", replyOf(reply));
        QString got;
        try {
            // The slash in "p/1" checks that the id survives encoding in the query string and
            // comes out whole on the server side.
            const auto shift = await(SessionEndpoints::of(t.ctx()).activeShift("p/1"));
            got = shift ? shift->id : QStringLiteral("none");
            if (shift)
                QCOMPARE(shift->number, qint64(4));
        } catch (const ApiError &) {
            // Both exception types fold into "throws", so the table does not fix which one a row
            // raises. An exception of another type would escape and fail the test.
            got = QStringLiteral("throws");
        } catch (const UnreadableRecord &) {
            got = QStringLiteral("throws");
        }
        QCOMPARE(got, outcome);
        // value(0) gives a default request if none was sent, so the comparisons below fail with a
        // message instead of indexing past the end of the list.
        const RecordedRequest sent = t.server.requests.value(0);
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.query, (QList<QPair<QString, QString>>{{"pointId", "p/1"}, {"active", "1"}}));
    }

    void restore_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("pointId"); // published point, "" for none
        QTest::addColumn<QString>("shiftId");
        QTest::newRow("nothing saved") << false << true << false << ""
                                       << "";
        // The id "B" is saved but no row exists for it, so the restore has no point to publish and
        // must not ask for a shift either.
        QTest::newRow("saved but never synced") << true << false << false << ""
                                                << "";
        QTest::newRow("saved and stored") << true << true << false << "B"
                                          << "s-B";
        // A failed shift read does not cost the user the point: B is still published, just without
        // a shift.
        QTest::newRow("shift read fails") << true << true << true << "B"
                                          << "";
    }
    void restore()
    {
        QFETCH(bool, saved);
        QFETCH(bool, stored);
        QFETCH(bool, serverDown);
        QFETCH(QString, pointId);
        QFETCH(QString, shiftId);
        TestContext t;
        if (stored)
            storePoints(t, {"A", "B"});
        if (saved)
            await(t->secureStore().savePointId("B"));
        // With serverDown set, reads for B answer 500, which activeShift() turns into an exception
        // that the restore has to absorb.
        serveShifts(t, {}, serverDown ? QSet<QString>{"B"} : QSet<QString>{});
        t.restart();

        auto &c = t->get<PosSessionController>();
        QCOMPARE(c.session(), PosSession{}); // the restore runs in the background
        const PosSession s = await(c.settled());
        QCOMPARE(s, c.session());
        QCOMPARE(s.pointId(), pointId);
        QCOMPARE(s.shiftId(), shiftId);
        // A saved id that matched no row stays saved.
        QCOMPARE(savedId(t).has_value(), saved);
        // Exactly one read for a restored point, even in the row where that read fails, so the
        // restore does not retry. Without a point there is nothing to read.
        QCOMPARE(t.server.count("GET", "/api/retail-shifts"), pointId.isEmpty() ? 0 : 1);
    }

    void selectPointReplacesTheShift()
    {
        TestContext t;
        serveShifts(t);
        auto &c = t->get<PosSessionController>();
        await(c.settled());
        await(c.selectPoint(point("A")));
        QCOMPARE(c.session().shiftId(), QStringLiteral("s-A"));
        t.server.on("GET", "/api/retail-shifts", replyOf(R"(200 {"data":null})"));
        // The spy is created after A was selected, so it counts the signals of the second
        // selection alone.
        QSignalSpy changed(&c, &PosSessionController::changed);
        await(c.selectPoint(point("B")));
        // One signal means that point and shift change together. Two would let a listener see B
        // paired with the shift of A in between.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c.session(), (PosSession{point("B"), std::nullopt}));
        QCOMPARE(savedId(t), std::optional<QString>("B"));
    }

    // A point fetch that drops the selected point clears the selection; one
    // that drops another point leaves it.
    void droppedPointIsDeselected()
    {
        TestContext t;
        serveShifts(t);
        storePoints(t, {"A", "B"});
        auto &c = t->get<PosSessionController>();
        await(c.settled());
        await(c.selectPoint(point("B")));
        t.server.on("GET", "/api/retail-points",
                    replyOf(R"(200 {"data":[{"id":"B","name":"B","warehouseId":"w"}]})"));
        await(CatalogSync::of(t.ctx()).syncPoints());
        // Runs the event loop once, so that a deselection queued by the sync would have taken
        // effect before B is checked.
        QTest::qWait(0);
        QCOMPARE(c.session().pointId(), QStringLiteral("B"));
        t.server.on("GET", "/api/retail-points", replyOf(R"(200 {"data":[]})"));
        await(CatalogSync::of(t.ctx()).syncPoints());
        // The clearing may land after syncPoints() has returned, so this polls instead of
        // comparing at once.
        QTRY_VERIFY(!c.session().hasPoint());
        QVERIFY(!savedId(t));
    }

    void clearShiftAndChangePoint()
    {
        TestContext t;
        serveShifts(t);
        auto &c = t->get<PosSessionController>();
        await(c.settled());
        // Clearing the shift of an empty session is allowed and leaves it empty.
        c.clearShift();
        QCOMPARE(c.session(), PosSession{});
        await(c.selectPoint(point("A")));
        // Removes the shift but keeps the point, unlike changePoint() below, which drops both and
        // also the saved id.
        c.clearShift();
        QCOMPARE(c.session(), (PosSession{point("A"), std::nullopt}));
        await(c.changePoint());
        QCOMPARE(c.session(), PosSession{});
        QVERIFY(!savedId(t));
    }

    // A broken store: the restore leaves the session empty, a selection or
    // change publishes nothing and reports the failure.
    void storeFailures()
    {
        TestContext t;
        storePoints(t, {"A"});
        serveShifts(t);
        await(t->secureStore().savePointId("A"));
        // The id is saved before the store starts failing, and the flag is set before the restart,
        // so the restore is what meets the failure. It ends quietly, whereas selectPoint() throws
        // to its caller.
        t.secrets->failing = true;
        t.restart();
        auto &c = t->get<PosSessionController>();
        QCOMPARE(await(c.settled()), PosSession{});
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(c.selectPoint(point("A"))));
        QCOMPARE(c.session(), PosSession{});

        t.secrets->failing = false;
        await(c.selectPoint(point("A")));
        t.secrets->failing = true;
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(c.changePoint()));
        // The point survives because the store is changed before the session is published. In the
        // other order a failed change would show no point while the id stayed saved.
        QCOMPARE(c.session().pointId(), QStringLiteral("A"));
    }

    void copyWith()
    {
        const ShiftInfo s1{"s1", 1};
        const ShiftInfo s2{"s2", 2};
        const PosSession full{point("A"), s1};
        QCOMPARE(full.copyWith(), full);
        // An empty optional means "keep", so a point cannot be removed through copyWith().
        QCOMPARE(full.copyWith(std::nullopt, s2), (PosSession{point("A"), s2}));
        // Replacing the point alone carries the old shift over: B ends up with s1. Code that
        // switches points has to replace or clear the shift as well.
        QCOMPARE(full.copyWith(point("B")), (PosSession{point("B"), s1}));
        // The clearing flag wins over a shift passed in the same call, so s2 is ignored.
        QCOMPARE(full.copyWith(std::nullopt, s2, true), (PosSession{point("A"), std::nullopt}));
        QCOMPARE(PosSession{}.copyWith(std::nullopt, s1), (PosSession{std::nullopt, s1}));
    }

    // A selection made while the restore still reads its shift wins; the
    // late answer for the restored point is dropped, not mixed in.
    void selectionDuringRestoreSupersedesIt()
    {
        TestContext t;
        storePoints(t, {"A", "B"});
        await(t->secureStore().savePointId("B"));
        // B answers after 400 ms and A at once, so the selection finishes while the restore is
        // still waiting for its shift.
        serveShifts(t, {{"B", 400}});
        t.restart();
        auto &c = t->get<PosSessionController>();
        await(c.selectPoint(point("A")));
        // settled() resumes once the restore has ended, its late answer for B included.
        await(c.settled());
        QCOMPARE(c.session(), (PosSession{point("A"), ShiftInfo{"s-A", 1}}));
        QCOMPARE(savedId(t), std::optional<QString>("A"));
    }

    // Signing out clears the saved id, then the root gate drops the
    // account's state: the next read restores from the store again, and QML
    // follows the new controller.
    void coldStart_data()
    {
        QTest::addColumn<QString>("saved"); // "" for none
        QTest::addColumn<QString>("final");
        // B is second in the list on purpose: a start that ignored the restore would pick A and
        // fail this row.
        QTest::newRow("saved point listed second") << "B"
                                                   << "B";
        QTest::newRow("nothing saved") << ""
                                       << "A";
        // "Z" matches no stored row, so the restore finds nothing, the first point is selected,
        // and its id replaces "Z" in the store.
        QTest::newRow("saved point never synced") << "Z"
                                                  << "A";
    }
    void coldStart()
    {
        QFETCH(QString, saved);
        QFETCH(QString, final);
        TestContext t;
        storePoints(t, {"A", "B"});
        if (!saved.isEmpty())
            await(t->secureStore().savePointId(saved));
        // The server lists the same two points as the database, so a sync here drops neither of
        // them.
        t.server.on(
            "GET", "/api/retail-points",
            FakeReply::json(QJsonObject{
                {"data",
                 QJsonArray{QJsonObject{{"id", "A"}, {"name", "Do'kon A"}, {"warehouseId", "w-A"}},
                            QJsonObject{{"id", "B"}, {"name", "Do'kon B"}, {"warehouseId", "w-B"}}}}}));
        serveShifts(t, {{"B", 300}}); // the restored point's shift answers late
        t.restart();

        // Ends after the restore (late shift answer included) and any selection.
        await(shellBootstrap(t.ctx()));
        const PosSession s = t->get<PosSessionController>().session();
        QCOMPARE(s.pointId(), final);
        QCOMPARE(s.shiftId(), "s-" + final);
        QCOMPARE(savedId(t), std::optional<QString>(final));
    }

    void invalidationRebuildsFromTheStore()
    {
        TestContext t;
        storePoints(t, {"A", "B"});
        serveShifts(t);
        // Declared after the context so that it is destroyed before it, and the view and component
        // before the engine.
        QQmlEngine engine;
        t->attach(&engine);
        QStringList warnings;
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &w) {
            for (const auto &e : w)
                warnings << e.toString();
        });
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Dorvexa.BackOffice
            QtObject {
                property string name: PosSession.session.pointName
                property bool hasShift: PosSession.session.hasShift
            })",
                          QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));

        await(t->get<PosSessionController>().selectPoint(point("A")));
        QCOMPARE(view->property("name").toString(), QStringLiteral("Do'kon A"));
        QVERIFY(view->property("hasShift").toBool());

        // The store is changed behind the controller's back, so the view can reach B only through
        // a rebuilt controller that reads the store again.
        await(t->secureStore().clearPointId());
        await(t->secureStore().savePointId("B")); // as switching to an account whose point is B
        t->invalidatePerAccount();
        QCOMPARE(view->property("name").toString(), QString()); // rebuilt, restoring
        // The new controller starts empty and restores once the event loop runs, hence the
        // polling.
        QTRY_COMPARE(view->property("name").toString(), QStringLiteral("Do'kon B"));
        // Compared without waiting, so the shift has to be published together with the point or
        // before it.
        QCOMPARE(t->get<PosSessionController>().session().shiftId(), QStringLiteral("s-B"));

        await(t->secureStore().clearPointId());
        t->invalidatePerAccount();
        QCOMPARE(await(t->get<PosSessionController>().settled()), PosSession{});
        QCOMPARE(view->property("name").toString(), QString());
        // A binding that hit a missing controller or session during either rebuild would have left
        // a warning here.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void malformedShiftRepliesNeverCrash()
    {
        TestContext t;
        for (const QByteArray &body : malformedBodies()) {
            // A body that happens to decode is accepted too. Only UnreadableRecord is caught, so
            // an unexpected exception type still fails the test.
            t.server.on("GET", "/api/retail-shifts", FakeReply::text(200, body, "application/json"));
            try {
                await(SessionEndpoints::of(t.ctx()).activeShift("p"));
            } catch (const UnreadableRecord &) {
            }
        }
    }
};

} // namespace test_pos_session

using test_pos_session::PosSessionTest;
QTEST_MAIN(PosSessionTest)
#include "test_pos_session.moc"
