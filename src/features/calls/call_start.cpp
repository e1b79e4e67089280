/*
 * Builds the route arguments of the call pages and opens the right page when an incoming call is
 * accepted. The keys for Routes::Call are the property names of CallScreenState, so the two must
 * change together.
 */
#include "features/calls/call_start.h"

#include "backoffice/call_id.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/open_route.h"
#include "session/auth_controller.h"

std::optional<QString> myUserId(AppContext &ctx)
{
    const auto &user = ctx.get<AuthController>().state().user;
    // An empty id counts as no user: the group page compares ids to skip its own messages and to
    // choose who offers.
    if (!user || user->id.isEmpty())
        return std::nullopt;
    return user->id;
}

QVariantMap incomingCallArguments(const IncomingCall &call)
{
    // With isCaller false the page makes no offer and waits for the other side's. Whether it is a
    // video call is read from the call id.
    return {
        {QStringLiteral("channelId"), call.channelId}, {QStringLiteral("callId"), call.callId},
        {QStringLiteral("title"), call.title},         {QStringLiteral("isGroup"), call.isGroup},
        {QStringLiteral("isCaller"), false},           {QStringLiteral("video"), isVideoCallId(call.callId)}};
}

QVariantMap groupCallArguments(const QString &channelId, const QString &callId, const QString &myUserId,
                               const QString &title, bool video)
{
    return {{QStringLiteral("channelId"), channelId},
            {QStringLiteral("callId"), callId},
            {QStringLiteral("myUserId"), myUserId},
            {QStringLiteral("title"), title},
            {QStringLiteral("video"), video}};
}

QCoro::Task<> acceptIncomingCall(AppContext &ctx, IncomingCall call)
{
    if (call.isGroup) {
        const auto me = myUserId(ctx);
        if (!me)
            co_return;
        QVariantMap args = groupCallArguments(call.channelId, call.callId, *me, call.title, call.isVideo());
        co_await openRoute<bool>(ctx.get<Navigator>(), Routes::GroupCall, std::move(args));
        co_return;
    }
    QVariantMap args = incomingCallArguments(call);
    co_await openRoute<bool>(ctx.get<Navigator>(), Routes::Call, std::move(args));
}
