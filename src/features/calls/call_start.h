#pragma once

#include "backoffice/records/chat_records.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>
#include <optional>

class AppContext;

// How a call that rang here begins. (A call this user starts begins in the
// chat conversation: it posts the CALL message, then opens the call page.)

// The signed-in user's id; none without one.
std::optional<QString> myUserId(AppContext &ctx);

// The arguments of Routes::Call for a call that rang here; for a group
// call the page opens the group call page in its place.
QVariantMap incomingCallArguments(const IncomingCall &call);
QVariantMap groupCallArguments(const QString &channelId, const QString &callId, const QString &myUserId,
                               const QString &title, bool video);

// Opens the call page of a call that rang, and completes once it has
// closed. A group call needs a signed-in user; without one nothing opens.
QCoro::Task<> acceptIncomingCall(AppContext &ctx, IncomingCall call);
