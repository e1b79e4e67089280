#pragma once

#include "backoffice/records/chat_records.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>
#include <optional>

class AppContext;

// How a call begins. Other areas reach these through the route table: they
// open Routes::Call with the arguments below, and the call page does the
// rest (the chat conversation opens it `outgoing`).

// The signed-in user's id; none without one.
std::optional<QString> myUserId(AppContext &ctx);

// The arguments of Routes::Call for a call this user starts in a channel:
// the page makes the call id, posts the CALL message and goes on as the
// caller (or, in a group, opens the group call page).
QVariantMap outgoingCallArguments(const QString &channelId, bool isGroup, const QString &title, bool video);
// The arguments of Routes::Call for a call that rang here; for a group
// call the page opens the group call page in its place.
QVariantMap incomingCallArguments(const IncomingCall &call);
QVariantMap groupCallArguments(const QString &channelId, const QString &callId, const QString &myUserId,
                               const QString &title, bool video);

// Starts a call in a channel and completes once its page has closed.
QCoro::Task<> startOutgoingCall(AppContext &ctx, QString channelId, bool isGroup, QString title, bool video);
// Opens the call page of a call that rang, and completes once it has
// closed. A group call needs a signed-in user; without one nothing opens.
QCoro::Task<> acceptIncomingCall(AppContext &ctx, IncomingCall call);
