#include "features/auth/lock_screen_state.h"

#include "core/app_context.h"
#include "features/auth/auth_controller.h"

namespace {
AuthController &auth()
{
    return AppContext::instance()->get<AuthController>();
}
} // namespace

LockScreenState::LockScreenState(QObject *parent)
    : QObject(parent)
    , m_accounts(this)
{
    connect(&auth(), &AuthController::changed, this, &LockScreenState::showAccounts);
    showAccounts();
}

void LockScreenState::showAccounts()
{
    QList<AccountRow> rows;
    for (const AuthUser &u : auth().state().accounts)
        rows.append({u.id, u.name, subtitleOf(u), initialOf(u.name)});
    m_accounts.replace(std::move(rows));
}

QString LockScreenState::initialOf(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // The first character, not the first UTF-16 unit: a surrogate pair stays whole.
    const char32_t first = name.toUcs4().constFirst();
    return QString::fromUcs4(&first, 1).toUpper();
}

QString LockScreenState::subtitleOf(const AuthUser &user)
{
    return user.email + QStringLiteral(" · ") + user.role;
}

void LockScreenState::select(const QString &id)
{
    AuthController::detach(auth().switchTo(id));
}

void LockScreenState::remove(const QString &id)
{
    AuthController::detach(auth().removeAccount(id));
}

void LockScreenState::addAccount()
{
    auth().beginAddAccount();
}
