#pragma once

#include "private_bus.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real GNOME keyring on a private bus with its login keyring locked, as
// after a start without the session's password. Nothing on the bus can show
// an unlock prompt. Point the session bus at address() before the first
// keychain job of the process.
class LockedKeyring
{
public:
    LockedKeyring();
    ~LockedKeyring();
    LockedKeyring(const LockedKeyring &) = delete;
    LockedKeyring &operator=(const LockedKeyring &) = delete;

    // Empty when no locked keyring could be had here (then why() says so).
    QString address() const { return m_address; }
    QString why() const { return m_why; }

private:
    PrivateBus m_bus;
    QTemporaryDir m_home;
    QProcess m_daemon;
    QString m_address;
    QString m_why;
};
