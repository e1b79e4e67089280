#include "features/attendance/geo_attendance_service.h"

GeoAttendanceService::GeoAttendanceService(AppContext &) {}

void GeoAttendanceService::start()
{
    // Nothing runs in the background in this build.
}

void GeoAttendanceService::stop()
{
    if (m_timer)
        m_timer->stop();
    m_timer.reset();
}
