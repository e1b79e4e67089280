/*
 * Stores a count, raising negatives to zero, and signals only real changes.
 */
#include "session/chat_unread.h"

#include <algorithm>

ChatUnread::ChatUnread(AppContext &) {}

void ChatUnread::setCount(int count)
{
    count = std::max(count, 0);
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT changed();
}
