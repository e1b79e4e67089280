#pragma once

#include "platform/position_provider.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class AppContext;

// Attendance by geolocation. Made once and kept for the process; the main
// shell starts it and stops it. This build records nothing on its own: the
// organisation's bot asks employees; the settings dialog asks it for the
// computer's position.
class GeoAttendanceService : public QObject
{
    Q_OBJECT
public:
    explicit GeoAttendanceService(AppContext &ctx);

    void start();
    // Cancels the service's timer when it has one, and forgets it.
    void stop();
    bool running() const { return m_timer != nullptr; }

    // This computer's position, or none (no location service, refused,
    // switched off, timed out).
    QCoro::Task<std::optional<GeoPoint>> currentPosition();

private:
    AppContext &m_ctx;
    std::unique_ptr<QTimer> m_timer;
};
