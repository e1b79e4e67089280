/*
 * Fills the chat's start page with two lists, conversations and staff, and opens a conversation
 * from either of them or from a newly made group. load() reads both lists and swaps them in
 * together. The three ways into a conversation each collect a channel id and title, then meet in
 * openConversation(), which waits for the page to close and reloads quietly. The timer runs from
 * started() on, so rows can be replaced while a task waits; tasks therefore copy the row they work
 * on.
 */
#include "features/chat/chat_home_screen_state.h"

#include "backoffice/chat_repository.h"
#include "backoffice/records/record_reader.h"
#include "core/app_config.h"
#include "core/app_context.h"

ChatChannelRow ChatChannelRow::of(const ChatChannelSummary &c)
{
    // The values are matched to the fields by position, so they must follow the order of
    // declaration in the struct. Swapping two strings, such as title and lastText, would still
    // compile. An unread count of 3 becomes "3" and 0 becomes an empty badge.
    return {c.id,
            c.isGroup,
            c.title,
            c.avatarUrl ? AppConfig::imageUrl(*c.avatarUrl) : QString(),
            c.online,
            c.lastText,
            c.unread > 0 ? QString::number(c.unread) : QString()};
}

ChatUserRow ChatUserRow::of(const ChatUser &u)
{
    return {u.id, u.name, u.online};
}

// Gives nothing when the value is no object. A missing name becomes an empty one, which
// newGroupTask() replaces, and ids that are not strings are skipped: "u1", 7 leaves just "u1".
std::optional<NewGroupAnswer> NewGroupAnswer::fromVariant(const QVariant &value)
{
    const std::optional<QJsonObject> o = records::objectOf(records::unwrapped(value));
    if (!o)
        return std::nullopt;
    NewGroupAnswer a;
    a.name = o->value(QStringLiteral("name")).toString();
    for (const QJsonValue &id : o->value(QStringLiteral("memberIds")).toArray())
        if (id.isString())
            a.memberIds << id.toString();
    return a;
}

ChatHomeScreenState::ChatHomeScreenState(QObject *parent)
    : ScreenState(parent)
{
    m_refresh.setInterval(kRefreshInterval);
    connect(&m_refresh, &QTimer::timeout, this, [this] { load(true); });
}

ChatHomeScreenState::ChatHomeScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    m_refresh.setInterval(kRefreshInterval);
    connect(&m_refresh, &QTimer::timeout, this, [this] { load(true); });
}

QUrl ChatHomeScreenState::newGroupDialog()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Chat/NewGroupDialog.qml"));
}

void ChatHomeScreenState::started()
{
    load(false);
    m_refresh.start();
}

QCoro::Task<> ChatHomeScreenState::load(bool silent)
{
    // One ticket covers both reads and is checked after the second, so a load that was overtaken
    // halfway changes neither list.
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    if (!silent)
        setLoading(true);
    ChatRepository &chat = ctx().get<ChatRepository>();
    const auto channels = co_await chat.channels();
    if (!alive)
        co_return;
    const auto users = co_await chat.users();
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // Either read failing leaves both lists as they were, so conversations and staff come from the
    // same load.
    if (!channels || !users) {
        // A quiet refresh that failed keeps what is shown and says nothing;
        // the next tick tries again.
        if (silent && !loading())
            co_return;
        // Also reached by a silent load that finds the loading state still on from a loud one;
        // something has to end it.
        readFailed();
        co_return;
    }
    QList<ChatChannelRow> channelRows;
    for (const ChatChannelSummary &c : *channels)
        channelRows << ChatChannelRow::of(c);
    QList<ChatUserRow> userRows;
    for (const ChatUser &u : *users)
        userRows << ChatUserRow::of(u);
    m_channels.replace(channelRows);
    m_users.replace(userRows);
    // Never reported as empty, even when both lists have no rows.
    readDone(false);
}

QCoro::Task<> ChatHomeScreenState::openConversation(QVariantMap args)
{
    const auto alive = this->alive();
    co_await open<QVariant>(Routes::ChatConversation, std::move(args));
    if (!alive)
        co_return;
    // Brings the list up to date at once instead of at the next 5 s tick.
    load(true);
}

QCoro::Task<> ChatHomeScreenState::openChannelTask(int index)
{
    if (index < 0 || index >= m_channels.rowCount())
        co_return;
    const ChatChannelRow c = m_channels.at(index);
    QVariantMap args{{QStringLiteral("channelId"), c.id},
                     {QStringLiteral("title"), c.title},
                     {QStringLiteral("isGroup"), c.isGroup}};
    // A group's line under the title would say nothing useful.
    if (!c.isGroup)
        args.insert(QStringLiteral("online"), c.online);
    co_await openConversation(std::move(args));
}

QCoro::Task<> ChatHomeScreenState::openDmTask(int index)
{
    if (index < 0 || index >= m_users.rowCount())
        co_return;
    // A copy, because a refresh during the wait may replace the rows, and the name and online
    // state are still needed for the page.
    const ChatUserRow user = m_users.at(index);
    const auto alive = this->alive();
    const ActionKey key;
    const std::optional<QString> channel = co_await ctx().get<ChatRepository>().openDm(user.id, key);
    if (!alive)
        co_return;
    if (!channel) {
        snack(kOpenFailedText);
        co_return;
    }
    QVariantMap args{{QStringLiteral("channelId"), *channel},
                     {QStringLiteral("title"), user.name},
                     {QStringLiteral("online"), user.online},
                     {QStringLiteral("isGroup"), false}};
    co_await openConversation(std::move(args));
}

QCoro::Task<> ChatHomeScreenState::newGroupTask()
{
    // Offers the staff already on the page without a new read; later refreshes do not reach the
    // open dialog.
    QVariantList people;
    for (const ChatUserRow &u : m_users.items())
        people << QVariantMap{{QStringLiteral("id"), u.id}, {QStringLiteral("name"), u.name}};
    const auto alive = this->alive();
    const QVariantMap props{{QStringLiteral("people"), people}};
    const QUrl dialog = newGroupDialog();
    const std::optional<NewGroupAnswer> answer =
        co_await open<NewGroupAnswer>(dialog, props, Navigator::Dialog);
    // No ticked members means no group, and nothing is said about it.
    if (!alive || !answer || answer->memberIds.isEmpty())
        co_return;
    const QString trimmed = answer->name.trimmed();
    // A name of blanks becomes "Guruh". The same name goes to the server and into the title of the
    // page that opens.
    const QString name = trimmed.isEmpty() ? kDefaultGroupName : trimmed;
    const ActionKey key;
    const std::optional<QString> channel =
        co_await ctx().get<ChatRepository>().createGroup(name, answer->memberIds, key);
    if (!alive)
        co_return;
    if (!channel) {
        snack(kGroupFailedText);
        co_return;
    }
    QVariantMap args{{QStringLiteral("channelId"), *channel},
                     {QStringLiteral("title"), name},
                     {QStringLiteral("isGroup"), true}};
    co_await openConversation(std::move(args));
}

void ChatHomeScreenState::openAssistant()
{
    // Goes around openConversation(), so closing the assistant triggers no reload of its own.
    open<QVariant>(Routes::Assistant);
}
