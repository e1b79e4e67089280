/*
 * Claims the secrets name on a private bus and hands every call to one object that counts it and
 * stays silent. The constructor needs the daemon, the connection, the name and the object in that
 * order, and sets m_address last, so a failure at any step leaves the address empty and the reason
 * in m_why.
 */
#include "silent_secret_service.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>

namespace {
const QString kConnection = QStringLiteral("dorvexa-silent-secrets");

// Takes every message to any path and answers none of them.
class Swallower final : public QDBusVirtualObject
{
public:
    explicit Swallower(std::shared_ptr<std::atomic<int>> count)
        : m_count(std::move(count))
    {
    }
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.type() == QDBusMessage::MethodCallMessage)
            ++*m_count;
        return true; // handled: QtDBus sends no error in our place
    }

private:
    // Shared with the owning SilentSecretService, whose swallowed() reads the same counter.
    std::shared_ptr<std::atomic<int>> m_count;
};
} // namespace

SilentSecretService::SilentSecretService()
{
    if (m_bus.address().isEmpty()) {
        m_why = m_bus.why();
        return;
    }
    const QString address = m_bus.address();
    QDBusConnection bus = QDBusConnection::connectToBus(address, kConnection);
    m_object = std::make_unique<Swallower>(m_swallowed);
    // The first failure skips the remaining steps; SubPath makes the object at "/" receive calls
    // for all paths below it.
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.secrets")) ||
        !bus.registerVirtualObject(QStringLiteral("/"), m_object.get(), QDBusConnection::SubPath)) {
        m_why = QStringLiteral("cannot own org.freedesktop.secrets: ") + bus.lastError().message();
        return;
    }
    m_address = address;
}

SilentSecretService::~SilentSecretService()
{
    // Set even when registration failed, so the named connection is closed in that case too.
    if (m_object) {
        QDBusConnection bus(kConnection);
        bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(kConnection);
    }
}
