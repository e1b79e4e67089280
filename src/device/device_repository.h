#pragma once

#include "backoffice/records/record_reader.h"
#include "backoffice/records/signed_in_device.h"
#include "backoffice/repository_frame.h"

#include <QCoroTask>
#include <QList>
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
    // The account's signed-in devices, whatever the status; one that cannot
    // be read empties the list.
    QCoro::Task<records::ListRead<SignedInDevice>> loadDevices();
    // Signs a device out; true only when the server answered 200.
    QCoro::Task<bool> removeDevice(QString id, ActionKey key = {});

    static constexpr auto kPlatform = "windows";

private:
    AppContext &m_ctx;
    RepositoryFrame m_frame;
};
