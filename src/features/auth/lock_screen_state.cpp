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
{
    connect(&auth(), &AuthController::changed, this, &LockScreenState::accountsChanged);
}

QVariantList LockScreenState::accounts() const
{
    QVariantList rows;
    for (const AuthUser &u : auth().state().accounts) {
        rows.append(QVariantMap{{QStringLiteral("id"), u.id},
                                {QStringLiteral("name"), u.name},
                                {QStringLiteral("subtitle"), subtitleOf(u)},
                                {QStringLiteral("initial"), initialOf(u.name)}});
    }
    return rows;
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
