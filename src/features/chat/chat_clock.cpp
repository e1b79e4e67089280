/*
 * Gives QML the conversation screen's clock text, dropping fractions of a millisecond.
 */
#include "features/chat/chat_clock.h"

#include "features/chat/chat_conversation_screen_state.h"

QString ChatClockQml::text(double ms)
{
    return ChatConversationScreenState::clockText(qint64(ms));
}
