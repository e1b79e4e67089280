#pragma once

#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

class AppContext;
class AuthController;
struct AuthUser;

// One saved account as its card shows it; the token stays in the controller.
struct AccountRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString initial MEMBER initial CONSTANT)
public:
    QString id;
    QString name;
    QString subtitle;
    QString initial;

    bool operator==(const AccountRow &) const = default;
};

// The saved-accounts lock screen renders the controller's accounts and hands
// every action to it; it keeps nothing of its own.
class LockScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // One AccountRow per saved account, in the controller's order.
    Q_PROPERTY(RecordListModelBase *accounts READ accounts CONSTANT)
public:
    // Made by a page: the container comes from the page's engine.
    explicit LockScreenState(QObject *parent = nullptr);
    explicit LockScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~LockScreenState() override { endAlive(); }

    void classBegin() override;

    RecordListModel<AccountRow> *accounts() { return &m_accounts; }

    // The avatar letter: the name's first character in upper case, "?" when empty.
    static QString initialOf(const QString &name);
    // The e-mail, " · ", and the role code as stored.
    static QString subtitleOf(const AuthUser &user);

    Q_INVOKABLE void select(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void addAccount();

private:
    void use(AppContext &ctx);
    void showAccounts();

    QPointer<AuthController> m_auth;
    RecordListModel<AccountRow> m_accounts;
};
