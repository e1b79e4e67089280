#pragma once

#include "call_fixture.h"
#include "features/calls/group_call_screen_state.h"

namespace calls {

inline const QString kChannelPath = QStringLiteral("/api/chat/channels/c1");

// A relayed row of the group relay, from one member.
inline QJsonObject groupRow(const QString &id, const QString &type, const QJsonValue &from,
                            const QJsonValue &payload = QJsonValue())
{
    QJsonObject row = signalRow(id, type, payload, QJsonValue(id));
    row.insert("from", from);
    if (from.isUndefined())
        row.remove("from");
    return row;
}

// The posted signals as "type" or "type>to".
inline QStringList postedTo(TestContext &t)
{
    QStringList out;
    for (const QJsonObject &o : posted(t))
        out << o.value("type").toString() + (o.contains("to") ? ">" + o.value("to").toString() : QString());
    return out;
}

// The group's three members, each as the channel lists it.
inline QJsonArray memberList()
{
    return {QJsonObject{{"userId", "u1"}, {"name", "Dilshod Karimov"}},
            QJsonObject{{"userId", "u2"}, {"name", "Malika Rahimova"}},
            QJsonObject{{"userId", "u3"}, {"name", "aziz"}}};
}

// The members as the channel reads them; status 500 fails the read.
inline void members(TestContext &t, int status = 200, const QJsonArray &list = memberList())
{
    t.server.on("GET", kChannelPath,
                FakeReply::json(status, QJsonObject{{"data", QJsonObject{{"name", "Baraka jamoasi"},
                                                                         {"members", list}}}}));
}

// A group call page on the test navigator: the route stands for the page.
struct GroupPage
{
    GroupPage(AppContext &ctx, const QString &me, bool video = true, const QString &channel = "c1")
        : nav(ctx.get<Navigator>())
        , engine(FakeRtcEngine::install(ctx))
        , route(nav.push(Routes::url(Routes::GroupCall)))
        , depth(nav.depth())
        , state(std::make_unique<GroupCallScreenState>(ctx))
    {
        GroupCallScreenState::Arguments a;
        a.channelId = channel;
        a.callId = video ? "video:1" : "audio:1";
        a.myUserId = me;
        a.video = video;
        state->setArguments(a);
        state->start();
    }
    GroupPage(TestContext &t, const QString &me, bool video = true)
        : GroupPage(t.ctx(), me, video)
    {
    }
    bool closed() const { return nav.depth() < depth; }
    bool setUpForHandPolls() { return handPollsReady(*state); }
    FakePeerConnection *pcOf(const QString &id) const
    {
        const auto *p = state->peer(id);
        return p ? static_cast<FakePeerConnection *>(p->pc.get()) : nullptr;
    }

    Navigator &nav;
    FakeRtcEngine &engine;
    QCoro::Task<QVariant> route;
    int depth;
    std::unique_ptr<GroupCallScreenState> state;
};

} // namespace calls
