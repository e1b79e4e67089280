#pragma once

#include <QCoroTask>
#include <QVariantMap>

class AppContext;

// Push messaging set-up. This build receives no pushes, so it only keeps the
// start-up order in place.
QCoro::Task<> initFirebase();

// One push message as the push service hands it over: its data map.
struct PushMessage
{
    QVariantMap data;
};

// The background handler of push messages: a call ("type" "call") shows the
// native incoming-call screen, anything else is ignored. Nothing registers
// it yet; it fixes what a push of a call turns into.
QCoro::Task<> firebaseBgHandler(AppContext &ctx, PushMessage message);

// Asks the native incoming-call service to show the call a push announced
// ("callId", "video", "caller", "channelId"). Without a call id nothing is
// asked; a failure of the service is ignored.
QCoro::Task<> showIncomingCallkit(AppContext &ctx, QVariantMap data);
