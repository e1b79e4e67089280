/*
 * Lets QML wait for MediaModule's asynchronous start: `started` turns true once that start
 * returns, whatever backend pointer it yields.
 */
#include "features/chat/chat_media_stack.h"

#include "platform/media_backend.h"

#include <QPointer>

bool ChatMediaStackQml::started() const
{
    return m_ended || MediaModule::started();
}

QCoro::Task<> ChatMediaStackQml::starting()
{
    QPointer<ChatMediaStackQml> self(this);
    QCoro::Task<MediaBackend *> start = MediaModule::start();
    co_await std::move(start);
    if (!self)
        co_return;
    m_ended = true;
    Q_EMIT startedChanged();
}
