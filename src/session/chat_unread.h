#pragma once

#include <QObject>

class AppContext;

// The number of unread chat messages, one for the whole app: 0 until the
// chat poller writes it; the indicators' chat button wears it as a badge.
class ChatUnread : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    explicit ChatUnread(AppContext &ctx);

    int count() const { return m_count; }
    void setCount(int count);

Q_SIGNALS:
    void changed();

private:
    int m_count = 0;
};
