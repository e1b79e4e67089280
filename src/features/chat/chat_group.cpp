// The group sheet: the members, renaming and adding members for the owner,
// and leaving for everyone.
#include "backoffice/chat_repository.h"
#include "core/app_context.h"
#include "features/chat/chat_conversation_screen_state.h"

namespace {
// Outside the coroutines: GCC 12 miscompiles some loops inside them.
QVariantList candidatesOf(const QList<ChatUser> &users, const QStringList &existingIds)
{
    // Leaves out those already in the group and keeps the order of the staff list. An empty result
    // makes addMembers() stop without opening a dialog.
    QVariantList people;
    for (const ChatUser &u : users)
        if (!existingIds.contains(u.id))
            people << QVariantMap{{QStringLiteral("id"), u.id}, {QStringLiteral("name"), u.name}};
    return people;
}

QStringList tickedIds(const QVariantList &picked)
{
    QStringList ids;
    // The dialog's answer is untyped, so entries that are not strings are skipped and repeats
    // dropped: "a", 5, "a", "b" gives "a", "b".
    for (const QVariant &id : picked)
        if (id.typeId() == QMetaType::QString && !ids.contains(id.toString()))
            ids << id.toString();
    return ids;
}

QVariantList memberRows(const QList<ChatMember> &members)
{
    QVariantList rows;
    for (const ChatMember &m : members)
        rows << QVariantMap{{QStringLiteral("name"), m.shownName()}, {QStringLiteral("isOwner"), m.isOwner}};
    return rows;
}

QStringList memberIdsIn(const QList<ChatMember> &members)
{
    QStringList ids;
    for (const ChatMember &m : members)
        ids << m.userId;
    return ids;
}
} // namespace

QUrl ChatConversationScreenState::groupSheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Chat/ChatGroupSheet.qml"));
}

QUrl ChatConversationScreenState::addMembersDialogUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Chat/ChatAddMembersDialog.qml"));
}

// Reads the channel's details, shows them in the sheet and carries out the one action the sheet
// answers with. Unreadable details or a sheet closed without an answer end it silently.
QCoro::Task<> ChatConversationScreenState::groupInfoTask()
{
    const auto alive = this->alive();
    // Kept for the whole task, so renaming or leaving hits the channel whose details were shown.
    const QString channel = m_channelId;
    const std::optional<ChatChannelInfo> info = co_await ctx().get<ChatRepository>().channelInfo(channel);
    if (!alive || !info)
        co_return;
    const QVariantList members = memberRows(info->members);
    // Taken from the same read as the rows in the sheet; addMembers() uses these ids to leave out
    // present members without asking the server again.
    const QStringList ids = memberIdsIn(info->members);
    const QVariantMap props{{QStringLiteral("isOwner"), info->isOwner},
                            {QStringLiteral("name"), info->name},
                            {QStringLiteral("members"), members}};
    const QUrl sheet = groupSheetUrl();
    const RouteAnswer<QVariantMap> answer = co_await open<QVariantMap>(sheet, props, Navigator::Sheet);
    if (!alive || !answer)
        co_return;
    const QString action = answer->value(QStringLiteral("action")).toString();
    // Ownership is checked here as well as passed to the sheet, so an answer of "rename" or "add"
    // does nothing for an ordinary member. Leaving has no such condition.
    if (action == QLatin1String("rename") && info->isOwner) {
        const QString name = answer->value(QStringLiteral("name")).toString().trimmed();
        const ActionKey renameKey;
        co_await ctx().get<ChatRepository>().renameGroup(channel, name, renameKey);
        if (!alive)
            co_return;
        co_await load(true);
    } else if (action == QLatin1String("add") && info->isOwner) {
        co_await addMembers(ids);
    } else if (action == QLatin1String("leave")) {
        const ActionKey leaveKey;
        co_await ctx().get<ChatRepository>().leaveGroup(channel, leaveKey);
        // Even a refused leave closes the conversation.
        if (alive)
            closeOwnPage();
    }
}

// The ids come by value because the coroutine goes on after its first wait, when a reference to
// the caller's list might no longer hold.
QCoro::Task<> ChatConversationScreenState::addMembers(QStringList existingIds)
{
    const auto alive = this->alive();
    // A missing result means the read failed, while an empty list is a valid answer; the two part
    // ways below.
    const auto users = co_await ctx().get<ChatRepository>().users();
    if (!alive)
        co_return;
    // A staff list that could not be read is no list of nobody to add.
    if (!users) {
        snack(kLoadFailedText);
        co_return;
    }
    const QVariantList people = candidatesOf(*users, existingIds);
    if (people.isEmpty())
        co_return;
    const QVariantMap props{{QStringLiteral("people"), people}};
    const QUrl dialog = addMembersDialogUrl();
    const RouteAnswer<QVariantList> picked = co_await open<QVariantList>(dialog, props, Navigator::Dialog);
    if (!alive || !picked)
        co_return;
    const QStringList ids = tickedIds(*picked);
    // Confirming with nobody ticked counts as changing one's mind: no request goes out.
    if (ids.isEmpty())
        co_return;
    const QString channel = m_channelId;
    const ActionKey key;
    // The result is not reported and the messages are not reloaded here; the refresh timer brings
    // whatever the server adds to the channel.
    co_await ctx().get<ChatRepository>().addMembers(channel, ids, key);
}
