/*
 * Builds the device requests of the back office and sends them through one shared m_frame. The
 * heartbeat and the device list first await this device's own id, because both send it as
 * deviceId. Removal needs no such step, as it takes the id of the device to sign out from its
 * caller.
 */
#include "device/device_repository.h"

#include "backoffice/records/record_reader.h"
#include "core/app_context.h"
#include "core/device_info.h"

#include <QJsonObject>

DeviceRepository::DeviceRepository(AppContext &ctx)
    : m_ctx(ctx)
    , m_frame(ctx)
{
}

QCoro::Task<> DeviceRepository::heartbeat()
{
    try {
        const QString deviceId = co_await m_ctx.deviceInfo().id();
        OrderedJson body = OrderedJson::object();
        body.add(QStringLiteral("deviceId"), deviceId)
            .add(QStringLiteral("name"), DeviceInfo::name())
            .add(QStringLiteral("platform"), QString::fromLatin1(kPlatform));
        const QString path = QStringLiteral("/api/chat/heartbeat");
        // Each beat is its own action.
        const ActionKey key;
        co_await m_frame.post(path, body, key);
    } catch (const std::exception &) {
        // An unreadable device id: this beat is skipped, the next one tries again.
    }
}

QCoro::Task<records::ListRead<SignedInDevice>> DeviceRepository::loadDevices()
{
    // The try spans both the id and the request, so either one throwing gives the waiting screen
    // nullopt instead of an exception.
    try {
        const QString deviceId = co_await m_ctx.deviceInfo().id();
        const QueryItems query{{QStringLiteral("deviceId"), deviceId}};
        const QString path = QStringLiteral("/api/devices");
        const Reply reply = co_await m_frame.get(path, query);
        co_return records::readListRead<SignedInDevice>(reply, false);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> DeviceRepository::removeDevice(QString id, ActionKey key)
{
    const QString path = QStringLiteral("/api/devices/") + RepositoryFrame::seg(id);
    const Reply reply = co_await m_frame.del(path, key);
    // Both tests must hold: a reply with status 204 counts as not removed even when it did not
    // fail.
    co_return !reply.failed && reply.status == 200;
}
