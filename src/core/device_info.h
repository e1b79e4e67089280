#pragma once

#include <QCoroTask>
#include <QString>

class SecureStore;

// The identity this installation shows to the chat and device endpoints.
class DeviceInfo
{
public:
    explicit DeviceInfo(SecureStore &store);
    // Stable across restarts and accounts; created once per installation.
    QCoro::Task<QString> id();
    static QString name() { return QStringLiteral("Windows kompyuter"); }

private:
    SecureStore &m_store;
    QString m_id;
};
