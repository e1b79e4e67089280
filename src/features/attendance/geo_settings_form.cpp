/*
 * Turns the stored organisation settings into editable values and back into the change to send.
 * The radius stays free text while it is edited and becomes a number within its limits only in
 * changes(). Setters signal only real changes, which keeps a bound field from echoing its own
 * value.
 */
#include "features/attendance/geo_settings_form.h"

#include <cmath>

namespace {
constexpr int kDefaultRadius = 150;
constexpr int kMinRadius = 20;
constexpr int kMaxRadius = 5000;
} // namespace

GeoSettingsForm::GeoSettingsForm(const OrgSettings &stored, Locate locate, QObject *parent)
    : QObject(parent)
    , m_enabled(stored.geoAttendance)
    , m_locate(std::move(locate))
{
    // A point needs both coordinates; one alone counts as none.
    if (stored.workLat && stored.workLng)
        m_point = GeoPoint{*stored.workLat, *stored.workLng};
    const double radius = stored.workRadiusM.value_or(kDefaultRadius);
    // The fraction is cut off: 149.9 shows as "149". The bound keeps the conversion to qint64
    // defined; NaN fails the comparison and shows 150.
    m_radiusText = std::abs(radius) < 1e15 ? QString::number(qint64(std::trunc(radius)))
                                           : QString::number(kDefaultRadius);
}

void GeoSettingsForm::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    Q_EMIT changed();
}

QString GeoSettingsForm::pointText() const
{
    if (!m_point)
        return QStringLiteral("Lokatsiya belgilanmagan");
    return QString::number(m_point->latitude, 'f', 5) + QStringLiteral(", ") +
           QString::number(m_point->longitude, 'f', 5);
}

void GeoSettingsForm::setRadiusText(const QString &text)
{
    if (m_radiusText == text)
        return;
    m_radiusText = text;
    Q_EMIT changed();
}

QCoro::Task<> GeoSettingsForm::locateHere()
{
    // One request at a time; a second press while busy does nothing.
    if (m_busy || !m_locate)
        co_return;
    m_busy = true;
    Q_EMIT changed();
    const auto alive = m_alive.watch();
    std::optional<GeoPoint> point;
    try {
        auto asked = m_locate();
        point = co_await std::move(asked);
    } catch (const std::exception &) {
        // A failed request is no position.
    }
    if (!alive)
        co_return;
    m_busy = false;
    // Without a new position the earlier point stays.
    if (point)
        m_point = point;
    Q_EMIT changed();
}

int GeoSettingsForm::radiusOf(const QString &text)
{
    bool ok = false;
    const qint64 typed = text.trimmed().toLongLong(&ok);
    if (!ok)
        return kDefaultRadius;
    // Clamped before narrowing to int: "7" gives 20 and "3000000000" gives 5000, while "75.5" is
    // not a whole number and has already returned 150.
    return int(std::clamp<qint64>(typed, kMinRadius, kMaxRadius));
}

OrgSettingsChange GeoSettingsForm::changes() const
{
    OrgSettingsChange out;
    out.geoAttendance = m_enabled;
    if (m_point) {
        out.workLat = m_point->latitude;
        out.workLng = m_point->longitude;
    }
    out.workRadiusM = radiusOf(m_radiusText);
    return out;
}
