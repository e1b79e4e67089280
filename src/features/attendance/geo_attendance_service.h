#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class AppContext;

// Attendance by geolocation. Made once and kept for the process; the main
// shell starts it and stops it. This build records nothing on its own.
class GeoAttendanceService : public QObject
{
    Q_OBJECT
public:
    explicit GeoAttendanceService(AppContext &ctx);

    void start();
    // Cancels the service's timer when it has one, and forgets it.
    void stop();
    bool running() const { return m_timer != nullptr; }

private:
    std::unique_ptr<QTimer> m_timer;
};
