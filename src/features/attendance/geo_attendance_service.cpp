/*
 * Answers position requests from the app context's PositionProvider, passing on an empty answer
 * unchanged.
 */
#include "features/attendance/geo_attendance_service.h"

#include "core/app_context.h"

GeoAttendanceService::GeoAttendanceService(AppContext &ctx)
    : m_ctx(ctx)
{
}

void GeoAttendanceService::start()
{
    // Nothing runs in the background in this build.
}

void GeoAttendanceService::stop()
{
    if (m_timer)
        m_timer->stop();
    // running() tests this pointer, so the reset is what turns it false.
    m_timer.reset();
}

QCoro::Task<std::optional<GeoPoint>> GeoAttendanceService::currentPosition()
{
    auto &provider = m_ctx.get<PositionProvider>();
    auto asked = provider.currentPosition();
    std::optional<GeoPoint> point = co_await std::move(asked);
    co_return point;
}
