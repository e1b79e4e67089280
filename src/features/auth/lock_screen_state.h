#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration>

struct AuthUser;

// The saved-accounts lock screen renders the controller's accounts and hands
// every action to it; it keeps nothing of its own.
class LockScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // One map per saved account: id, name, subtitle, initial.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged)
public:
    explicit LockScreenState(QObject *parent = nullptr);

    QVariantList accounts() const;

    // The avatar letter: the name's first character in upper case, "?" when empty.
    static QString initialOf(const QString &name);
    // The e-mail, " · ", and the role code as stored.
    static QString subtitleOf(const AuthUser &user);

    Q_INVOKABLE void select(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void addAccount();

Q_SIGNALS:
    void accountsChanged();
};
