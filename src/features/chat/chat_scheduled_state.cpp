/*
 * Pending messages become rows along two paths. The conversation sends what it read through
 * toMaps() into the sheet's `items`, and started() rebuilds the rows from those maps without a
 * request; load() reads the channel's list again on a retry. Both replace m_rows and then tell
 * readDone() whether it is empty. toMap() and the map version of of() must agree on the keys.
 */
#include "features/chat/chat_scheduled_state.h"

#include "backoffice/chat_repository.h"
#include "core/app_context.h"
#include "features/chat/chat_conversation_screen_state.h"

namespace {
// Outside the coroutine: GCC 12 miscompiles some loops inside them.
QList<ScheduledRow> rowsOf(const QList<ChatScheduledItem> &items)
{
    QList<ScheduledRow> rows;
    for (const ChatScheduledItem &item : items)
        rows << ScheduledRow::of(item);
    return rows;
}
} // namespace

ScheduledRow ScheduledRow::of(const ChatScheduledItem &item)
{
    ScheduledRow r;
    r.id = item.id;
    // The dash stands in for a missing text only; a text that is present but empty stays empty.
    r.text = item.text.value_or(QStringLiteral("—"));
    // Sending when online wins over a set time. With neither, or with a time localMoment() cannot
    // parse, `when` stays empty.
    if (item.sendWhenOnline)
        r.when = QStringLiteral("Online bo'lganda");
    else if (item.scheduledFor)
        r.when = ChatConversationScreenState::localMoment(*item.scheduledFor);
    return r;
}

ScheduledRow ScheduledRow::of(const QVariantMap &map)
{
    ScheduledRow r;
    r.id = map.value(QStringLiteral("id")).toString();
    r.text = map.value(QStringLiteral("text")).toString();
    r.when = map.value(QStringLiteral("when")).toString();
    return r;
}

QVariantMap ScheduledRow::toMap() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("text"), text}, {QStringLiteral("when"), when}};
}

QVariantList ChatScheduledState::toMaps(const QList<ChatScheduledItem> &items)
{
    QVariantList maps;
    for (const ChatScheduledItem &item : items)
        maps << ScheduledRow::of(item).toMap();
    return maps;
}

void ChatScheduledState::started()
{
    if (m_failed) {
        // The conversation's read failed: nothing to show but the error.
        readFailed();
        return;
    }
    QList<ScheduledRow> rows;
    for (const QVariant &v : std::as_const(m_items))
        rows << ScheduledRow::of(v.toMap());
    m_rows.replace(rows);
    readDone(rows.isEmpty());
}

QCoro::Task<> ChatScheduledState::load()
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    const QString channel = m_channelId;
    const ChatRepository::Read<ChatScheduledItem> read =
        co_await ctx().get<ChatRepository>().loadScheduled(channel);
    // After two quick retries only the later answer may fill the rows, even if the earlier one
    // arrives last.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (!read) {
        readFailed();
        co_return;
    }
    const QList<ScheduledRow> rows = rowsOf(*read);
    m_rows.replace(rows);
    readDone(rows.isEmpty());
}
