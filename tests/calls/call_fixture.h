#pragma once

#include "../support/test_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "fake_rtc_engine.h"
#include "features/calls/call_screen_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace calls {

inline const QString kSignalPath = QStringLiteral("/api/chat/calls/c1/signal");

inline QJsonObject signalRow(const QString &id, const QString &type, const QJsonValue &payload = QJsonValue(),
                             const QJsonValue &createdAt = QJsonValue(QStringLiteral("t")))
{
    QJsonObject row{{"id", id}, {"createdAt", createdAt}, {"type", type}, {"from", "u2"}};
    if (payload.isObject())
        row.insert("payload",
                   QString::fromUtf8(QJsonDocument(payload.toObject()).toJson(QJsonDocument::Compact)));
    else
        row.insert("payload", payload);
    return row;
}

inline QJsonObject candidate(const QString &text)
{
    return {{"candidate", text}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}};
}

// The relay as a test scripts it: the rows every read returns, and what
// was posted.
struct Relay
{
    explicit Relay(TestContext &t, int readDelayMs = 0, int postDelayMs = 0)
        : rows(std::make_shared<QJsonArray>())
    {
        t.server.on("GET", "/api/turn", FakeReply::json(QJsonObject{{"iceServers", QJsonArray{}}}));
        auto list = rows;
        t.server.on("GET", kSignalPath, [list, readDelayMs](const RecordedRequest &) {
            FakeReply r = FakeReply::json(QJsonObject{{"data", *list}});
            r.delayMs = readDelayMs;
            return r;
        });
        FakeReply posted = FakeReply::json(QJsonObject{{"data", QJsonObject{}}});
        posted.delayMs = postDelayMs;
        t.server.on("POST", kSignalPath, posted);
        t.server.on("POST", "/api/chat/channels/c1/messages",
                    FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
    }
    std::shared_ptr<QJsonArray> rows;
};

// The signals posted, in order, as {"type": payload or null}.
inline QList<QJsonObject> posted(TestContext &t)
{
    QList<QJsonObject> out;
    for (const RecordedRequest &r : t.server.requestsTo("POST", kSignalPath))
        out << r.json.toObject();
    return out;
}

inline QStringList postedTypes(TestContext &t)
{
    QStringList out;
    for (const QJsonObject &o : posted(t))
        out << o.value("type").toString();
    return out;
}

// From here the test polls by hand: the next tick of the 1 s timer is put
// an hour away, so that a stalled machine cannot slip in a poll of its own.
// It still runs: a test can see it stop.
inline void pollByHand(QTimer &pollTimer)
{
    pollTimer.start(std::chrono::hours(1));
}

// Set-up has ended, and from here the test polls by hand.
template <class State> bool handPollsReady(State &state)
{
    if (!state.setUpDone())
        return false;
    pollByHand(state.pollTimer());
    return true;
}

// A call page on the test navigator: the route stands for the page, which
// closes it at the end.
struct CallPage
{
    CallPage(AppContext &ctx, CallScreenState::Arguments a)
        : nav(ctx.get<Navigator>())
        , engine(FakeRtcEngine::install(ctx))
        , route(nav.push(Routes::url(Routes::Call)))
        , depth(nav.depth())
        , state(std::make_unique<CallScreenState>(ctx))
    {
        state->setArguments(a);
        state->start();
    }
    CallPage(TestContext &t, CallScreenState::Arguments a)
        : CallPage(t.ctx(), std::move(a))
    {
    }
    bool closed() const { return nav.depth() < depth; }
    bool setUpForHandPolls() { return handPollsReady(*state); }

    Navigator &nav;
    FakeRtcEngine &engine;
    QCoro::Task<QVariant> route;
    int depth;
    std::unique_ptr<CallScreenState> state;
};

inline CallScreenState::Arguments caller(bool video = true)
{
    CallScreenState::Arguments a;
    a.channelId = "c1";
    a.callId = video ? "video:1" : "audio:1";
    a.title = "Malika";
    a.isCaller = true;
    a.video = video;
    return a;
}

inline CallScreenState::Arguments callee(bool video = true)
{
    CallScreenState::Arguments a = caller(video);
    a.isCaller = false;
    return a;
}

} // namespace calls
