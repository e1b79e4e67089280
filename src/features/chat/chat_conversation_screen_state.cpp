/*
 * Loads one channel's messages, turns them into rows for the view and carries out the user's
 * actions on them. load() reads the repository and hands the list to show(), which stores the raw
 * messages and the rows built from them side by side, so an index from the view finds its message
 * through at(). Sending, reacting, deleting and calling go to the server first and then reload
 * quietly instead of editing the list here. Each task checks `alive` after a wait before touching
 * the object again. The channel id has to be set before started(), because the first load reads it
 * there.
 */
#include "features/chat/chat_conversation_screen_state.h"

#include "backoffice/action_key.h"
#include "backoffice/call_id.h"
#include "backoffice/chat_repository.h"
#include "core/app_config.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "session/auth_controller.h"

namespace {
// Looked up with month() - 1, so the order is the calendar's: March is month 3 and sits at index
// 2.
const QStringList kMonths{QStringLiteral("yanvar"), QStringLiteral("fevral"), QStringLiteral("mart"),
                          QStringLiteral("aprel"),  QStringLiteral("may"),    QStringLiteral("iyun"),
                          QStringLiteral("iyul"),   QStringLiteral("avgust"), QStringLiteral("sentabr"),
                          QStringLiteral("oktabr"), QStringLiteral("noyabr"), QStringLiteral("dekabr")};

// Kinds drawn by a media bubble when the message has a file.
const QStringList kMediaKinds{QStringLiteral("VOICE"), QStringLiteral("VIDEO"), QStringLiteral("VIDEO_NOTE"),
                              QStringLiteral("IMAGE")};

// The server's ISO-8601 time in the computer's zone; invalid when it is none.
QDateTime localTime(const QString &iso)
{
    if (iso.isEmpty())
        return {};
    // A text ending in "Z" is read as UTC and shifted below, which can change the day: 21:30Z on 4
    // March is 02:30 on 5 March at UTC+5. Day labels and sameDay() both count the shifted day.
    QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!t.isValid())
        return {};
    return t.toLocalTime();
}
} // namespace

ChatConversationScreenState::ChatConversationScreenState(QObject *parent)
    : ScreenState(parent)
{
    // Both timers are only set up here. The refresh timer runs from started(), once the first load
    // is under way.
    m_ticker.setInterval(kRecordTick);
    connect(&m_ticker, &QTimer::timeout, this, [this] { voiceTick(); });
    m_refresh.setInterval(kRefreshInterval);
    connect(&m_refresh, &QTimer::timeout, this, [this] { load(true); });
}

ChatConversationScreenState::ChatConversationScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    m_ticker.setInterval(kRecordTick);
    connect(&m_ticker, &QTimer::timeout, this, [this] { voiceTick(); });
    m_refresh.setInterval(kRefreshInterval);
    connect(&m_refresh, &QTimer::timeout, this, [this] { load(true); });
}

void ChatConversationScreenState::setArguments(const QString &channelId, const QString &title,
                                               const QVariant &online, bool isGroup)
{
    m_channelId = channelId;
    m_title = title;
    m_online = online;
    m_isGroup = isGroup;
    Q_EMIT argumentsChanged();
}

void ChatConversationScreenState::started()
{
    load(false);
    m_refresh.start();
}

void ChatConversationScreenState::setViewPosition(bool attached, double distanceFromEnd)
{
    m_listAttached = attached;
    m_distanceFromEnd = distanceFromEnd;
}

QString ChatConversationScreenState::dayLabel(const QDate &day, const QDate &today)
{
    // Calendar days, so a day with a clock change is still one day.
    const qint64 n = day.daysTo(today);
    if (n == 0)
        return QStringLiteral("Bugun");
    if (n == 1)
        return QStringLiteral("Kecha");
    // Needs a valid day: an invalid date has month 0 and would ask for index -1. rowsOf() checks
    // the time before it calls this.
    QString label = QStringLiteral("%1-%2").arg(day.day()).arg(kMonths.at(day.month() - 1));
    if (day.year() != today.year())
        label += u' ' + QString::number(day.year());
    return label;
}

QString ChatConversationScreenState::timeOf(const QString &createdAt)
{
    const QDateTime t = localTime(createdAt);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

bool ChatConversationScreenState::sameDay(const QString &a, const QString &b)
{
    const QDateTime x = localTime(a);
    const QDateTime y = localTime(b);
    // Two unreadable times do not count as the same day, so a readable message that follows an
    // unreadable one gets its own day label.
    return x.isValid() && y.isValid() && x.date() == y.date();
}

// Gives exactly one row for each message, in the same order. at() depends on this, so a message
// that should not be drawn still needs its row.
QList<ChatMessageRow> ChatConversationScreenState::rowsOf(const QList<ChatMsg> &messages, const QDate &today)
{
    QList<ChatMessageRow> rows;
    rows.reserve(messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const ChatMsg &m = messages.at(i);
        ChatMessageRow r;
        r.id = m.id;
        r.mine = m.mine;
        r.isCall = m.kind == QLatin1String("CALL");
        // The label goes on the first message of each run of one day. For messages of 4, 5 and 5
        // March the first two rows carry one and the third has none.
        if (i == 0 || !sameDay(messages.at(i - 1).createdAt, m.createdAt)) {
            const QDateTime t = localTime(m.createdAt);
            if (t.isValid())
                r.separator = dayLabel(t.date(), today);
        }
        r.senderName = m.mine ? QString() : m.senderName;
        r.avatar = m.senderAvatarUrl ? AppConfig::imageUrl(*m.senderAvatarUrl) : QString();
        // The text of a call message is the call id that startCallTask() sent, so fixed words
        // stand in for it.
        r.text = r.isCall ? kCallText : m.text;
        // Both the file and a known kind are needed. A "VOICE" message without an attachment, or a
        // file of another kind, stays a plain text row.
        if (m.attachmentUrl && kMediaKinds.contains(m.kind)) {
            r.media = m.kind;
            r.mediaUrl = *m.attachmentUrl;
            if (m.durationMs)
                r.durationMs = *m.durationMs;
            r.caption = m.text;
            r.text.clear();
        }
        // A call row leaves here without a time or reactions.
        if (!r.isCall) {
            r.time = timeOf(m.createdAt);
            // A video note stands without a box and shows no reactions.
            if (r.media == QLatin1String("VIDEO_NOTE")) {
                rows << r;
                continue;
            }
            // An emoji with a count of 3 gets the label "👍 3"; the bare emoji is kept beside it.
            for (const MsgReaction &x : m.reactions)
                r.reactions << QVariantMap{
                    {QStringLiteral("emoji"), x.emoji},
                    {QStringLiteral("label"), x.emoji + u' ' + QString::number(x.count)},
                    {QStringLiteral("mine"), x.mine}};
        }
        rows << r;
    }
    return rows;
}

void ChatConversationScreenState::show(const QList<ChatMsg> &messages)
{
    // The two lists change together, or an index from the view would point at the wrong message.
    // Today's date is taken anew each time, so the first refresh after midnight turns "Bugun" into
    // "Kecha".
    m_shown = messages;
    m_messages.replace(rowsOf(messages, ctx().clock().now().toLocalTime().date()));
}

// The pointer goes into m_shown and is good until the next show(). Callers copy what they need
// from it before they wait for anything.
const ChatMsg *ChatConversationScreenState::at(int index) const
{
    return index >= 0 && index < m_shown.size() ? &m_shown.at(index) : nullptr;
}

QCoro::Task<> ChatConversationScreenState::load(bool silent)
{
    // Loads can overlap, as the timer starts one every 3 s whether or not the last has answered.
    // The ticket decides below whether this answer may still be shown.
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    if (!silent)
        setLoading(true);
    // A copy, so the request keeps its channel even if the arguments are set again during the
    // wait.
    const QString channel = m_channelId;
    const auto read = co_await ctx().get<ChatRepository>().messages(channel);
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // A silent load can overtake a loud one that still has the loading state on. Its failure must
    // then be reported, or the page would go on loading until a later read succeeds.
    if (!read) {
        // A failed refresh keeps the messages on show and says nothing.
        if (silent && !loading())
            co_return;
        readFailed();
        co_return;
    }
    // Measured before show(), since new rows change the distance. At 60 px from the end the view
    // follows the new messages, at 200 px it stays put. With no list attached yet it counts as
    // being at the end, so the first load scrolls down.
    const bool atEnd = !m_listAttached || m_distanceFromEnd <= kAtEndPx;
    show(*read);
    readDone(read->isEmpty());
    if (atEnd)
        Q_EMIT scrollToBottom();
}

void ChatConversationScreenState::editDraft(const QString &text)
{
    if (text == m_draft)
        return;
    m_draft = text;
    Q_EMIT draftChanged();
}

QCoro::Task<> ChatConversationScreenState::sendTask()
{
    const QString text = m_draft.trimmed();
    if (text.isEmpty())
        co_return;
    // Cleared before the wait, so a second press finds an empty draft and sends nothing, and the
    // user can type the next message meanwhile.
    editDraft(QString());
    const auto alive = this->alive();
    const QString channel = m_channelId;
    const QString kind = QStringLiteral("TEXT");
    const ActionKey key;
    const bool sent = co_await ctx().get<ChatRepository>().send(channel, text, kind, key);
    if (!alive)
        co_return;
    if (!sent) {
        // The text is not lost: it comes back unless something new was typed.
        if (m_draft.isEmpty())
            editDraft(text);
        snack(kSendFailedText);
    }
    // Runs after a failed send too. The jump that follows ignores where the user had scrolled to.
    co_await load(true);
    if (!alive)
        co_return;
    Q_EMIT scrollToBottom();
}

QCoro::Task<> ChatConversationScreenState::likeTask(int index)
{
    const ChatMsg *m = at(index);
    if (!m || m->kind == QLatin1String("CALL"))
        co_return;
    co_await reactTask(index, kChatHeart);
}

QCoro::Task<> ChatConversationScreenState::reactTask(int index, QString emoji)
{
    const ChatMsg *m = at(index);
    if (!m || m->kind == QLatin1String("CALL"))
        co_return;
    // The timer may replace m_shown during the wait, leaving both `m` and the index stale; the id
    // still names the same message.
    const QString id = m->id;
    const auto alive = this->alive();
    const ActionKey key;
    // The result is not looked at: the reload shows whatever the server now holds.
    co_await ctx().get<ChatRepository>().reactMessage(id, emoji, key);
    if (!alive)
        co_return;
    co_await load(true);
}

QCoro::Task<> ChatConversationScreenState::removeTask(int index)
{
    const ChatMsg *m = at(index);
    // Other people's messages and calls end here, before the question is asked.
    if (!m || !m->mine || m->kind == QLatin1String("CALL"))
        co_return;
    // Refreshes go on while the question is open, so the message to delete is fixed by its id now
    // and not by its index after the answer.
    const QString id = m->id;
    const auto alive = this->alive();
    // The question keeps the focus on "Bekor": a destructive button never
    // holds it.
    const QString title = QStringLiteral("Xabarni o'chirish");
    const QString question = QStringLiteral("Bu xabar o'chirilsinmi?");
    const QString yesText = QStringLiteral("O'chirish");
    const QString noText = QStringLiteral("Bekor");
    const bool yes = co_await ctx().get<Dialogs>().confirm(title, question, yesText, noText, true);
    if (!alive || !yes)
        co_return;
    const ActionKey key;
    co_await ctx().get<ChatRepository>().deleteMessage(id, key);
    if (!alive)
        co_return;
    co_await load(true);
}

QCoro::Task<> ChatConversationScreenState::startCallTask(bool video)
{
    const auto alive = this->alive();
    // The same id goes into the CALL message and to the call page, which ties the two together.
    const QString callId = newCallId(video, ctx().clock());
    // The call message first: the others' chat poll rings from it. Whether
    // it went out is not looked at; the call page opens anyway.
    const QString channel = m_channelId;
    const QString kind = QStringLiteral("CALL");
    const ActionKey key;
    co_await ctx().get<ChatRepository>().send(channel, callId, kind, key);
    if (!alive)
        co_return;
    if (m_isGroup) {
        // A group call needs the signed-in user; without one no page opens.
        const auto &user = ctx().get<AuthController>().state().user;
        if (user && !user->id.isEmpty()) {
            QVariantMap args{{QStringLiteral("channelId"), m_channelId},
                             {QStringLiteral("callId"), callId},
                             {QStringLiteral("myUserId"), user->id},
                             {QStringLiteral("title"), m_title},
                             {QStringLiteral("video"), video}};
            co_await open<bool>(Routes::GroupCall, std::move(args));
        }
    } else {
        QVariantMap args{{QStringLiteral("channelId"), m_channelId}, {QStringLiteral("callId"), callId},
                         {QStringLiteral("title"), m_title},         {QStringLiteral("isGroup"), false},
                         {QStringLiteral("isCaller"), true},         {QStringLiteral("video"), video}};
        // The wait lasts until the page closes and its answer is dropped. The object may be gone
        // by then, hence the check before the reload.
        co_await open<bool>(Routes::Call, std::move(args));
    }
    if (!alive)
        co_return;
    co_await load(true);
}
