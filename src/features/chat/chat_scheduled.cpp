// Scheduled messages: the composer's text handed to the server for a chosen
// local time or for when the other side is online, and the channel's
// pending ones with a cancel each.
#include "backoffice/chat_repository.h"
#include "core/app_context.h"
#include "core/clock.h"
#include "features/chat/chat_conversation_screen_state.h"
#include "features/chat/chat_scheduled_state.h"
#include "ui/kit_dialogs.h"

#include <QDateTime>

namespace {
// The date picker's reach around now.
constexpr qint64 kScheduleBackSecs = 86400;
constexpr qint64 kScheduleAheadSecs = 31536000;
} // namespace

QUrl ChatConversationScreenState::scheduleSheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Chat/ChatScheduleSheet.qml"));
}

QUrl ChatConversationScreenState::scheduledSheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Chat/ChatScheduledSheet.qml"));
}

QString ChatConversationScreenState::utcIso(const QDate &day, const QTime &time)
{
    const QDateTime local(day, QTime(time.hour(), time.minute()), Qt::LocalTime);
    return local.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString ChatConversationScreenState::localMoment(const QString &iso)
{
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

QCoro::Task<> ChatConversationScreenState::scheduleTask()
{
    const QString text = m_draft.trimmed();
    if (text.isEmpty())
        co_return;
    const auto alive = this->alive();
    const QUrl sheet = scheduleSheetUrl();
    const QVariantMap none;
    const RouteAnswer<QString> choice = co_await open<QString>(sheet, none, Navigator::Sheet);
    if (!alive || !choice)
        co_return;
    const bool online = *choice == QLatin1String("online");
    std::optional<QString> scheduledFor;
    if (!online) {
        if (*choice != QLatin1String("time"))
            co_return;
        const QDateTime now = ctx().clock().now().toLocalTime();
        const QDate first = now.addSecs(-kScheduleBackSecs).date();
        const QDate last = now.addSecs(kScheduleAheadSecs).date();
        const QDate today = now.date();
        const std::optional<QDate> day = co_await ctx().get<KitDialogs>().pickDate(today, first, last);
        if (!alive || !day)
            co_return;
        const QTime start(now.time().hour(), now.time().minute());
        const std::optional<QTime> time = co_await ctx().get<KitDialogs>().pickTime(start);
        if (!alive || !time)
            co_return;
        scheduledFor = utcIso(*day, *time);
    }
    const QString channel = m_channelId;
    const ActionKey key;
    const bool done =
        co_await ctx().get<ChatRepository>().scheduleMessage(channel, scheduledFor, online, text, key);
    if (!alive)
        co_return;
    if (!done) {
        snack(QStringLiteral("Rejalashtirilmadi"));
        co_return;
    }
    // What was typed meanwhile stays.
    if (m_draft.trimmed() == text)
        editDraft(QString());
    snack(online ? QStringLiteral("Online bo'lganda yuboriladi") : QStringLiteral("Rejalashtirildi"));
}

QCoro::Task<> ChatConversationScreenState::scheduledListTask()
{
    const auto alive = this->alive();
    const QString channel = m_channelId;
    const ChatRepository::Read<ChatScheduledItem> items =
        co_await ctx().get<ChatRepository>().loadScheduled(channel);
    if (!alive)
        co_return;
    // Only an answer with nothing pending says so; a failed read opens the
    // sheet on its error, whose "Qayta urinish" reads the list again.
    if (items && items->isEmpty()) {
        snack(ChatScheduledState::kNone);
        co_return;
    }
    const QVariantList rows = ChatScheduledState::toMaps(items.value_or(QList<ChatScheduledItem>()));
    const QVariantMap props{{QStringLiteral("channelId"), channel},
                            {QStringLiteral("items"), rows},
                            {QStringLiteral("failed"), !items}};
    const QUrl sheet = scheduledSheetUrl();
    const RouteAnswer<QString> cancel = co_await open<QString>(sheet, props, Navigator::Sheet);
    if (!alive || !cancel || cancel->isEmpty())
        co_return;
    // At once, without asking; a failure shows when the list opens again.
    const QString id = *cancel;
    const ActionKey key;
    co_await ctx().get<ChatRepository>().cancelScheduled(id, key);
}
