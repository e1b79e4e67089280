#pragma once

#include "chat_fixture.h"
#include "core/navigator.h"
#include "features/chat/chat_conversation_screen_state.h"

namespace chat {

// A conversation of channel "c1" with no messages, set up.
struct Screen
{
    explicit Screen(TestContext &t, bool group = false)
        : state(t.ctx())
    {
        t.server.on("GET", "/api/chat/channels/c1/messages", data(QJsonArray{}));
        state.setArguments("c1", "Jamoa", group ? QVariant() : QVariant(true), group);
        state.start();
        QTRY_VERIFY(!state.loading());
        // The test drives the recording ticker.
        QObject::connect(&state, &ChatConversationScreenState::composerChanged, &state,
                         [this] { state.recordTicker().stop(); });
    }
    ChatConversationScreenState state;
};

// Waits for `url` on top, then closes it with `result`.
inline bool replyTo(TestContext &t, const QUrl &url, const QVariant &result)
{
    auto &nav = t->get<Navigator>();
    if (!QTest::qWaitFor([&] { return nav.depth() > 0 && nav.routes().last().url == url; }, kTryTimeoutMs))
        return false;
    nav.pop(result);
    return true;
}

// The upload answers with this file; the message is taken with `postStatus`.
inline void serveUpload(TestContext &t, int uploadStatus = 200, int postStatus = 200)
{
    t.server.on(
        "POST", "/api/upload",
        FakeReply::json(uploadStatus, QJsonObject{{"url", "/media/uploads/u1.m4a"}, {"mediaType", "audio"}}));
    t.server.on("POST", "/api/chat/channels/c1/messages",
                FakeReply::json(postStatus, QJsonObject{{"data", QJsonObject{}}}));
}

inline QString topRouteFile(TestContext &t)
{
    auto &nav = t->get<Navigator>();
    return nav.depth() > 0 ? nav.routes().last().url.fileName() : QString();
}

} // namespace chat
