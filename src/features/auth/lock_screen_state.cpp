/*
 * Mirrors the controller's saved accounts as cards and forwards the user's choices to it. Each
 * changed signal rebuilds the whole list, so the cards are never edited in place. Both ways of
 * construction end in use(), which must run before an action can have effect.
 */
#include "features/auth/lock_screen_state.h"

#include "core/app_context.h"
#include "session/auth_controller.h"

LockScreenState::LockScreenState(QObject *parent)
    : ScreenState(parent)
    , m_accounts(this)
{
}

LockScreenState::LockScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
    , m_accounts(this)
{
    use(ctx);
}

void LockScreenState::classBegin()
{
    // The base class goes first, before ctx() is asked for the container.
    ScreenState::classBegin();
    use(ctx());
}

void LockScreenState::use(AppContext &ctx)
{
    m_auth = &ctx.get<AuthController>();
    connect(m_auth, &AuthController::changed, this, &LockScreenState::showAccounts);
    // Accounts already present have no signal to announce them, so the list is filled once here.
    showAccounts();
}

void LockScreenState::showAccounts()
{
    if (!m_auth)
        return;
    QList<AccountRow> rows;
    for (const AuthUser &u : m_auth->state().accounts)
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
    // Nothing is awaited: the cards change only when the controller signals changed.
    if (m_auth)
        AuthController::detach(m_auth->switchTo(id));
}

void LockScreenState::remove(const QString &id)
{
    if (m_auth)
        AuthController::detach(m_auth->removeAccount(id));
}

void LockScreenState::addAccount()
{
    if (m_auth)
        m_auth->beginAddAccount();
}
