/*
 * Describes how the chat's records are read: for each type a chain of calls names a JSON key, its
 * rule, the member that receives it and sometimes a default. Each accessor builds its description
 * on the first call and returns that same object from then on. Descriptions nest: chatMsg() uses
 * reaction(), chatPoll() uses incomingCall() and chatChannelInfo() uses member(), and these three
 * are visible only here. Keys named without a member have no place in the app's record, yet still
 * belong to the description.
 */
#include "reference/records.h"

// The chat's records are strict: a key holding a value of another kind than
// its own (a text or null, a flag or null, ...) refuses the record.
namespace ref {

const Desc<ChatUser> &chatUser()
{
    // A static local is initialised once even when several threads arrive together, so the
    // reference handed out stays valid and unchanged.
    static const Desc<ChatUser> d = Desc<ChatUser>("ChatUser")
                                        .requiredText("id", &ChatUser::id)
                                        .strictText("name", &ChatUser::name, QStringLiteral("—"))
                                        .strictFlag("online", &ChatUser::online)
                                        .strictTextUnkept("role");
    return d;
}

const Desc<ChatChannelSummary> &chatChannelSummary()
{
    // The two counts go by different rules. A fraction such as 2.5 is wrong for unread, while
    // memberCount follows the rule that drops the fraction.
    static const Desc<ChatChannelSummary> d =
        Desc<ChatChannelSummary>("ChatChannelSummary")
            .requiredText("id", &ChatChannelSummary::id)
            .strictFlag("isGroup", &ChatChannelSummary::isGroup)
            .strictText("title", &ChatChannelSummary::title, QStringLiteral("—"))
            .strictText("avatarUrl", &ChatChannelSummary::avatarUrl)
            .strictFlag("online", &ChatChannelSummary::online)
            .strictText("lastText", &ChatChannelSummary::lastText)
            // A JSON integer: a fraction is as wrong as a text.
            .integral("unread", &ChatChannelSummary::unread)
            .jsonWholeUnkept("memberCount")
            .strictTextUnkept("lastAt");
    return d;
}

namespace {
const Desc<MsgReaction> &reaction()
{
    // No key is required here: a reaction without an emoji falls back to kChatHeart. That makes a
    // value of the wrong kind the thing to watch for, since it costs the whole message.
    static const Desc<MsgReaction> d = Desc<MsgReaction>("MsgReaction")
                                           .strictText("emoji", &MsgReaction::emoji, kChatHeart)
                                           .jsonWhole("count", &MsgReaction::count)
                                           .strictFlag("mine", &MsgReaction::mine);
    return d;
}

const Desc<IncomingCall> &incomingCall()
{
    // The message and the channel must be named, but callId is not required, so a call can be read
    // without one.
    static const Desc<IncomingCall> d =
        Desc<IncomingCall>("IncomingCall")
            .requiredText("messageId", &IncomingCall::messageId)
            .requiredText("channelId", &IncomingCall::channelId)
            .strictText("callerName", &IncomingCall::callerName, QStringLiteral("—"))
            .strictText("title", &IncomingCall::title, QStringLiteral("—"))
            .strictText("callId", &IncomingCall::callId)
            .strictFlag("isGroup", &IncomingCall::isGroup)
            .strictTextUnkept("url");
    return d;
}

const Desc<ChatMember> &member()
{
    // userId is the one required key, and a member lacking it is unreadable. Unlike a ChatUser, a
    // member has no dash as the default for its name.
    static const Desc<ChatMember> d = Desc<ChatMember>("ChatMember")
                                          .requiredText("userId", &ChatMember::userId)
                                          .strictText("name", &ChatMember::name)
                                          .strictFlag("isOwner", &ChatMember::isOwner);
    return d;
}
} // namespace

const Desc<ChatMsg> &chatMsg()
{
    // Only id is required. kind has "TEXT" as its default, durationMs is described as optional,
    // and createdAt is compared as the text it came as, not as a time.
    static const Desc<ChatMsg> d =
        Desc<ChatMsg>("ChatMsg")
            .requiredText("id", &ChatMsg::id)
            .strictText("senderName", &ChatMsg::senderName, QStringLiteral("—"))
            .strictText("senderAvatarUrl", &ChatMsg::senderAvatarUrl)
            .strictText("text", &ChatMsg::text)
            .strictText("kind", &ChatMsg::kind, QStringLiteral("TEXT"))
            .strictText("attachmentUrl", &ChatMsg::attachmentUrl)
            .jsonWholeOpt("durationMs", &ChatMsg::durationMs)
            .strictFlag("mine", &ChatMsg::mine)
            .strictText("createdAt", &ChatMsg::createdAt)
            .strictTextUnkept("senderId")
            .strictTextUnkept("attachmentType")
            // A list or null; one reaction that cannot be read refuses the message.
            .field(
                listOf<ChatMsg>("reactions", &ChatMsg::reactions, reaction(), Elements::RefuseParent, true));
    return d;
}

const Desc<ChatPoll> &chatPoll()
{
    // unread follows the same integer rule as in the channel summary.
    static const Desc<ChatPoll> d =
        Desc<ChatPoll>("ChatPoll")
            .integral("unread", &ChatPoll::unread)
            .strictFlag("deviceRevoked", &ChatPoll::deviceRevoked)
            // Only an object is a call; anything else rings none.
            .field(objectOpt<ChatPoll>("incomingCall", &ChatPoll::call, incomingCall()));
    return d;
}

const Desc<ChatChannelInfo> &chatChannelInfo()
{
    // The list rule is the opposite of the one for reactions: with three members of which the
    // second has no userId, two are expected, in their old order.
    static const Desc<ChatChannelInfo> d =
        Desc<ChatChannelInfo>("ChatChannelInfo")
            .strictText("name", &ChatChannelInfo::name)
            .strictFlag("isOwner", &ChatChannelInfo::isOwner)
            // A member that cannot be read is left out; the others stay.
            .field(listOf<ChatChannelInfo>("members", &ChatChannelInfo::members, member(),
                                           Elements::SkipUnreadable, true));
    return d;
}

const Desc<ChatScheduledItem> &chatScheduledItem()
{
    // scheduledFor and sendWhenOnline are described independently; no rule here ties one to the
    // other.
    static const Desc<ChatScheduledItem> d =
        Desc<ChatScheduledItem>("ChatScheduledItem")
            .requiredText("id", &ChatScheduledItem::id)
            .strictText("text", &ChatScheduledItem::text)
            .strictText("scheduledFor", &ChatScheduledItem::scheduledFor)
            .strictFlag("sendWhenOnline", &ChatScheduledItem::sendWhenOnline);
    return d;
}

} // namespace ref
