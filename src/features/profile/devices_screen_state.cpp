/*
 * Fills the list of signed-in devices and signs one out after asking. Both tasks are coroutines
 * that can outlive the screen, so each takes the alive token before its first wait and tests it
 * after a wait before touching members. A load turns the answer into rows that replace the list as
 * a whole; a successful removal ends in the same load.
 */
#include "features/profile/devices_screen_state.h"

#include "backoffice/reply.h"
#include "core/app_context.h"
#include "core/routes.h"
#include "device/device_repository.h"

DevicesScreenState::DevicesScreenState(QObject *parent)
    : ScreenState(parent)
    , m_devices(this)
{
}

DevicesScreenState::DevicesScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
    , m_devices(this)
{
}

// Each unit is cut down from the one before, not rounded: 5400 seconds are 90 minutes and show as
// "1 soat oldin", 47 hours show as "1 kun oldin".
QString DevicesScreenState::relativeTime(const QString &lastSeenAt, const QDateTime &now)
{
    // A text without a zone offset is read as local time.
    const QDateTime seen = QDateTime::fromString(lastSeenAt.trimmed(), Qt::ISODateWithMs);
    if (!seen.isValid())
        return {};
    const qint64 seconds = seen.secsTo(now);
    if (seconds < 90)
        return QStringLiteral("hozir faol");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" daq oldin");
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + QStringLiteral(" soat oldin");
    return QString::number(hours / 24) + QStringLiteral(" kun oldin");
}

QString DevicesScreenState::platformIcon(const QString &platform)
{
    if (platform == QLatin1String("windows"))
        return QStringLiteral("desktop_windows");
    if (platform == QLatin1String("ios"))
        return QStringLiteral("phone_iphone");
    return QStringLiteral("smartphone");
}

QString DevicesScreenState::displayName(const SignedInDevice &device)
{
    return device.name.value_or(QStringLiteral("Qurilma"));
}

DeviceRow DevicesScreenState::rowOf(const SignedInDevice &device, const QDateTime &now)
{
    return {device.id, displayName(device), platformIcon(device.platform), device.current,
            relativeTime(device.lastSeenAt.value_or(QString()), now)};
}

QCoro::Task<> DevicesScreenState::loadTask()
{
    const auto alive = this->alive();
    setLoading(true);
    Q_EMIT changed();
    const records::ListRead<SignedInDevice> devices =
        co_await this->ctx().get<DeviceRepository>().loadDevices();
    if (!alive)
        co_return;
    // The model is left alone here, so rows from an earlier load stay in it.
    if (!devices) {
        readFailed();
        Q_EMIT changed();
        co_return;
    }
    // One clock reading serves all rows, so equal times get equal subtitles.
    const QDateTime now = ctx().clock().now();
    QList<DeviceRow> rows;
    rows.reserve(devices->size());
    for (const SignedInDevice &d : *devices)
        rows.append(rowOf(d, now));
    m_devices.replace(std::move(rows));
    // Counted in the model, because the local list has been moved from.
    readDone(m_devices.count() == 0);
    Q_EMIT changed();
}

QCoro::Task<> DevicesScreenState::removeTask(int index)
{
    if (index < 0 || index >= m_devices.count())
        co_return;
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    // A copy, since a load may replace the rows while the dialog is open and the index could then
    // mean another device.
    const DeviceRow device = m_devices.at(index);
    const QString text =
        QStringLiteral("«") + device.name +
        QStringLiteral("» ilovadan chiqarilsinmi? O'sha qurilma bir necha soniyada chiqadi.");
    const QVariantMap question{{QStringLiteral("text"), text}};
    const bool yes = co_await open<bool>(Routes::DeviceRemoveDialog, question, Navigator::Dialog);
    if (!alive || !yes)
        co_return;
    const bool removed = co_await ctx.get<DeviceRepository>().removeDevice(device.id);
    if (!alive)
        co_return;
    snack(removed ? QStringLiteral("Qurilma chiqarildi") : QStringLiteral("Xato"));
    // The row goes by reading the list again, not by index.
    if (removed)
        co_await loadTask();
}
