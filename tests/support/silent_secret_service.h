#pragma once

#include "private_bus.h"

#include <QString>
#include <atomic>
#include <memory>

class QDBusVirtualObject;

// A credential store that never answers: a private D-Bus daemon on which
// this process owns "org.freedesktop.secrets" and takes every call without
// a reply, as a keyring whose unlock prompt cannot be shown does. Point the
// session bus at address() before the first keychain job of the process.
class SilentSecretService
{
public:
    SilentSecretService();
    ~SilentSecretService();

    // Empty when no daemon could be started here (then why() says so).
    QString address() const { return m_address; }
    QString why() const { return m_why; }
    // Calls that reached the service and were never answered.
    int swallowed() const { return *m_swallowed; }

private:
    PrivateBus m_bus;
    QString m_address;
    QString m_why;
    std::shared_ptr<std::atomic<int>> m_swallowed = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<QDBusVirtualObject> m_object;
};
