#pragma once

#include "backoffice/repository_frame.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QObject>

class AppContext;

// The chat side of the back office: chat, calls, devices and the heartbeat.
// No operation fails outward: errors give an empty list, null or false, and
// a write counts as done only on status 200.
class DeviceRepository : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRepository(AppContext &ctx);

    // Tells the server this device is online; the reply is not read.
    QCoro::Task<> heartbeat();
    // The account's signed-in devices as objects with "id", "name",
    // "platform", "current" and "lastSeenAt", whatever the status.
    QCoro::Task<QJsonArray> loadDevices();
    // Signs a device out; true only when the server answered 200.
    QCoro::Task<bool> removeDevice(QString id, ActionKey key = {});

    static constexpr auto kPlatform = "windows";

private:
    AppContext &m_ctx;
    RepositoryFrame m_frame;
};
