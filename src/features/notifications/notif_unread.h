#pragma once

#include "ui/alive_guard.h"
#include "ui/latest_request.h"

#include <QCoroTask>
#include <QObject>

class AppContext;

// The number of the user's unread notifications, shared by the screens.
// Starts at 0 and reads the count once when first made; the notifications
// screen reads it again after each load.
class NotifUnread : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    explicit NotifUnread(AppContext &ctx);
    ~NotifUnread() override;

    int count() const { return m_count; }
    // A read is under way.
    bool loading() const { return m_reading > 0; }
    // A failed read counts 0; of reads that overlap, the newest one wins.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    AppContext &m_ctx;
    int m_count = 0;
    int m_reading = 0;
    LatestRequest m_reads;
    AliveGuard m_alive;
};
