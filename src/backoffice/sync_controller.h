#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <memory>

class AppContext;

// The number of sales still queued on this device, and the timer that sends
// them. Made on first read; from then on it sends every 30 s until the app
// ends. The count is 0 until the database first answers.
class SyncController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    static constexpr std::chrono::seconds kPeriod{30};

    explicit SyncController(AppContext &ctx);

    int count() const { return m_count; }

    // One sending pass, then a recount; the rows sent. A tick that comes
    // while a pass runs is skipped (returns 0), so no row goes twice. No
    // failure escapes: a failed pass just ends, and the count is read again.
    QCoro::Task<int> syncNow();

Q_SIGNALS:
    void countChanged();

private:
    QCoro::Task<> refresh();

    AppContext &m_ctx;
    QTimer m_timer;
    int m_count = 0;
    bool m_sending = false;
    // Sales the server took whose row is not deleted yet.
    std::shared_ptr<QSet<QString>> m_accepted = std::make_shared<QSet<QString>>();
};
