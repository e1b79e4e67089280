#pragma once

#include "core/api_client.h"
#include "test_context.h"

#include <QJsonObject>
#include <QtTest>
#include <functional>
#include <memory>

// The two orders in which two overlapping loads can answer, as a _data table
// of "earlierDelay" and "laterDelay" (ms).
inline void twoLoadsData()
{
    QTest::addColumn<int>("earlierDelay");
    QTest::addColumn<int>("laterDelay");
    QTest::newRow("earlier answers last") << 900 << 0;
    QTest::newRow("earlier answers first") << 300 << 900;
}

// Two overlapping loads of a list page that reads `path`, each answer one
// row: the first answer (`body(true)`) is held `earlierDelay` ms, the second
// (`body(false)`) `laterDelay` ms. `open()` makes the page, which loads at
// once; the second load is asked once the first has reached the server.
// Checks that the earlier answer never fills the list and that the page waits
// for the later one; returns once both answers have been handled, for the
// caller to check the rows.
template <typename State>
void overlapTwoLoads(TestContext &t, const QString &path, std::function<QJsonObject(bool earlier)> body,
                     int earlierDelay, int laterDelay, const std::function<State &()> &open)
{
    auto calls = std::make_shared<int>(0);
    t.server.on("GET", path, [=](const RecordedRequest &) {
        const bool earlier = ++*calls == 1;
        FakeReply r = FakeReply::json(body(earlier));
        r.delayMs = earlier ? earlierDelay : laterDelay;
        return r;
    });
    State &state = open();
    QTRY_COMPARE(*calls, 1);
    state.reload();
    QTRY_COMPARE(*calls, 2);
    // One answer handled: the later one fills the list, the earlier one nothing.
    QTRY_COMPARE(t->apiClient().pending(), 1);
    const bool laterFirst = laterDelay < earlierDelay;
    QCOMPARE(state.loading(), !laterFirst);
    QCOMPARE(state.records().rowCount(), laterFirst ? 1 : 0);
    QTRY_VERIFY(networkIdle(t));
    QVERIFY(eventsDrained());
    QCOMPARE(state.status(), QStringLiteral("ready"));
}
