/*
 * Keeps the signed-in user and the saved accounts, in memory and in the secure store. Construction
 * starts restore(); both kinds of sign-in run through signIn(), which posts the request, lets
 * SignInReply judge the answer and hands an accepted one to completeLogin(). Account actions
 * finish their store writes before they publish a new AuthState, so a store fault leaves the
 * published state as it was. The controller can be destroyed while a coroutine waits, so a
 * QPointer is checked before members are used again after a wait.
 */
#include "session/auth_controller.h"

#include "core/api_client.h"
#include "core/app_context.h"
#include "core/secure_store.h"
#include "session/account_files.h"

#include <QPointer>

namespace {

const QString kNetworkText = QStringLiteral("Tarmoq xatosi — internet kerak");

// What the store's fault means for the user: a credential store that is
// locked or does not answer says what they can do about it; a computer
// without one, that nothing is kept.
QString storeAdvice(const SecureStoreError &e)
{
    if (e.unavailable())
        return e.message() + u' ' + AuthController::kStoreHint;
    if (e.missing())
        return e.message() + u' ' + AuthController::kNoStoreHint;
    return e.message();
}

// A fault of the secure store, in its own Uzbek words.
QString storeText(const SecureStoreError &e)
{
    return QStringLiteral("Xato: ") + storeAdvice(e);
}

// The connection failed (no answer, a time-out): the client's own Uzbek
// words. The server failed (5xx, a cut reply): the server text, so nobody
// goes to check a connection that works.
QString transportText(const ApiError &e)
{
    if (e.serverFault())
        return ApiError::kServerText;
    return QStringLiteral("Tarmoq xatosi: ") +
           (e.message().isEmpty() ? QStringLiteral("ulanib bo'lmadi") : e.message());
}

} // namespace

AuthController::AuthController(AppContext &ctx)
    : m_ctx(ctx)
{
    // The returned task is dropped: a QCoro task starts at once and runs on without its owner.
    // Until restore() publishes, m_state keeps its initial `loading` and the gate shows "loading".
    restore();
}

AuthController *AuthController::create(QQmlEngine *engine, QJSEngine *)
{
    AuthController *c = &AppContext::fromEngine(engine)->get<AuthController>();
    // The object comes from the context by reference, so the QML engine must not take ownership
    // and delete it.
    QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
    return c;
}

QCoro::Task<> AuthController::restore()
{
    QPointer<AuthController> self(this);
    QList<SavedAccount> accounts;
    std::optional<AuthUser> user;
    try {
        const auto storedAccounts = co_await m_ctx.secureStore().readAccounts();
        if (!self)
            co_return;
        // Held in a local before the token and user are read: if one of those reads throws, the
        // accounts found so far are still published below.
        accounts = SavedAccount::listOf(storedAccounts.value_or(QString()));
        const auto token = co_await m_ctx.secureStore().readToken();
        if (!self)
            co_return;
        const auto storedUser = co_await m_ctx.secureStore().readUser();
        if (!self)
            co_return;
        // A user that cannot be decoded counts as signed out; the gate must not
        // wait on it forever.
        if (token && storedUser)
            user = AuthUser::decode(*storedUser);
        if (!m_ctx.secureStore().backend().movedAside().isEmpty())
            m_storeNotice = kStoreReset;
    } catch (const SecureStoreError &e) {
        // An unreadable store leaves nobody signed in instead of an endless spinner.
        if (!self)
            co_return;
        m_storeNotice = storeAdvice(e);
    }
    m_accounts = accounts;
    // The initial state has `loading` true, so this one differs from it and changed() goes out,
    // which also tells QML about a store notice set above.
    publish(AuthState{false, user, false, false, accountUsers()});
}

// The arguments are taken by value because the coroutine frame must own them: a reference could
// dangle once the caller has gone on.
QCoro::Task<LoginResult> AuthController::login(QString email, QString password, std::optional<QString> code)
{
    // Only the email is trimmed; spaces may be part of a password.
    QJsonObject body{{QStringLiteral("email"), email.trimmed()}, {QStringLiteral("password"), password}};
    // An empty code counts as none, so the member is sent only when the user has entered
    // something.
    if (code && !code->isEmpty())
        body.insert(QStringLiteral("code"), *code);
    co_return co_await signIn(QStringLiteral("/api/auth/login"), body, QStringLiteral("Kirishda xato"), true);
}

QCoro::Task<LoginResult> AuthController::smsLogin(QString phone, QString code)
{
    const QJsonObject body{{QStringLiteral("phone"), phone.trimmed()},
                           {QStringLiteral("code"), code.trimmed()}};
    // The last argument rules out a second step here: a reply that asks for one without a token is
    // refused with its "error" or the fallback text.
    co_return co_await signIn(QStringLiteral("/api/auth/sms/verify"), body, QStringLiteral("Kod noto'g'ri"),
                              false);
}

// Turns each way a sign-in can fail into a LoginResult: a failed request, a store fault before
// sending, a refused reply and a store fault while saving. Only a reply of kind SignedIn gets past
// the switch to completeLogin().
QCoro::Task<LoginResult> AuthController::signIn(QString path, QJsonObject body, QString fallback,
                                                bool secondFactorAllowed)
{
    QPointer<AuthController> self(this);
    ApiResponse reply;
    try {
        reply = co_await m_ctx.apiClient().post(path, body);
    } catch (const ApiError &e) {
        co_return LoginResult::failure(transportText(e));
    } catch (const SecureStoreError &e) {
        // The bearer token could not be read before sending.
        co_return LoginResult::failure(storeText(e));
    } catch (const std::exception &) {
        co_return LoginResult::failure(kNetworkText);
    }
    if (!self)
        co_return LoginResult::failure(QStringLiteral("Kirish bekor qilindi"));
    const SignInReply read = SignInReply::of(reply.status, reply.json, fallback, secondFactorAllowed);
    switch (read.kind) {
    case SignInReply::Kind::SecondFactor:
        co_return LoginResult::secondFactor();
    case SignInReply::Kind::Refused:
        co_return LoginResult::failure(read.error);
    case SignInReply::Kind::SignedIn:
        break;
    }
    try {
        // A store fault leaves completeLogin() before its publish(), so the caller gets the
        // failure text while the state QML sees does not change.
        co_await completeLogin(read.token, read.user);
    } catch (const SecureStoreError &e) {
        co_return LoginResult::failure(storeText(e));
    }
    co_return LoginResult::success();
}

QCoro::Task<SmsResult> AuthController::requestSmsCode(QString phone)
{
    const QJsonObject body{{QStringLiteral("phone"), phone.trimmed()}};
    co_return co_await requestOk(QStringLiteral("/api/auth/sms/request"), body,
                                 QStringLiteral("Kod yuborilmadi"));
}

QCoro::Task<SmsResult> AuthController::requestResetCode(QString phone)
{
    const QJsonObject body{{QStringLiteral("phone"), phone.trimmed()}};
    co_return co_await requestOk(QStringLiteral("/api/auth/sms/reset-request"), body,
                                 QStringLiteral("Kod yuborilmadi"));
}

QCoro::Task<SmsResult> AuthController::smsReset(QString phone, QString code, QString newPassword)
{
    const QJsonObject body{{QStringLiteral("phone"), phone.trimmed()},
                           {QStringLiteral("code"), code.trimmed()},
                           {QStringLiteral("newPassword"), newPassword}};
    co_return co_await requestOk(QStringLiteral("/api/auth/sms/reset"), body,
                                 QStringLiteral("Parol yangilanmadi"));
}

// Shared by the three SMS requests that end in a plain yes or no. It needs no QPointer, as no
// member is used after the wait.
QCoro::Task<SmsResult> AuthController::requestOk(QString path, QJsonObject body, QString fallback)
{
    ApiResponse reply;
    try {
        reply = co_await m_ctx.apiClient().post(path, body);
    } catch (const ApiError &e) {
        co_return SmsResult::failure(e.serverFault() ? ApiError::kServerText : kNetworkText);
    } catch (const SecureStoreError &e) {
        co_return SmsResult::failure(storeText(e));
    } catch (const std::exception &) {
        co_return SmsResult::failure(kNetworkText);
    }
    // The raw bytes go along because the parsed value alone does not tell an empty body from one
    // that could not be read.
    co_return SmsResult::of(reply.status, reply.raw, reply.json, fallback);
}

// Saves the token and user as the active sign-in, then the account list, and publishes last. Each
// step runs only if the one before it succeeded.
QCoro::Task<> AuthController::completeLogin(QString token, AuthUser user)
{
    QPointer<AuthController> self(this);
    co_await m_ctx.secureStore().saveToken(token);
    if (!self)
        co_return;
    co_await m_ctx.secureStore().saveUser(user.encode());
    if (!self)
        co_return;
    // One entry per user id: a repeated sign-in replaces the old token and moves the account to
    // the end, so A, B becomes B, A when A signs in again.
    m_accounts.removeIf([&](const SavedAccount &a) { return a.user.id == user.id; });
    m_accounts.append(SavedAccount{token, user});
    co_await persistAccounts();
    if (!self)
        co_return;
    // Cleared before publish(), so whoever reacts to changed() already reads the empty notice.
    m_storeNotice.clear();
    // Also ends the adding of an account, since addingAccount is set back to false.
    publish(AuthState{false, user, false, false, accountUsers()});
}

QCoro::Task<> AuthController::persistAccounts()
{
    // The list is encoded before the wait, so what gets written is the list as it stood at the
    // call.
    const QString text = SavedAccount::encodeList(m_accounts);
    co_await m_ctx.secureStore().saveAccounts(text);
}

QCoro::Task<> AuthController::switchTo(QString userId)
{
    QPointer<AuthController> self(this);
    const auto it = std::find_if(m_accounts.cbegin(), m_accounts.cend(),
                                 [&](const SavedAccount &a) { return a.user.id == userId; });
    // An unknown id ends here without a store write or a signal.
    if (it == m_accounts.cend())
        co_return;
    // A copy, because the list may change during the waits below and leave the iterator dangling.
    const SavedAccount account = *it;
    co_await m_ctx.secureStore().saveToken(account.token);
    if (!self)
        co_return;
    co_await m_ctx.secureStore().saveUser(account.user.encode());
    if (!self)
        co_return;
    co_await m_ctx.secureStore().clearPointId();
    if (!self)
        co_return;
    // Copied only after the waits, so that changes published meanwhile, such as a new account
    // list, are kept.
    AuthState next = m_state;
    next.user = account.user;
    next.locked = false;
    next.addingAccount = false;
    publish(std::move(next));
}

QCoro::Task<> AuthController::removeAccount(QString userId)
{
    QPointer<AuthController> self(this);
    // The account's own files leave the computer with it.
    std::optional<AuthUser> leaving;
    // The active user is looked up in the state first, as restore() reads it separately from the
    // list and it may have no entry there. The loop below only serves accounts that are not
    // active.
    if (m_state.user && m_state.user->id == userId)
        leaving = m_state.user;
    for (const SavedAccount &a : std::as_const(m_accounts))
        if (!leaving && a.user.id == userId)
            leaving = a.user;
    // Copied before the wait, so the files can be removed without touching the controller
    // afterwards.
    const QString dataDir = m_ctx.options().dataDir;
    m_accounts.removeIf([&](const SavedAccount &a) { return a.user.id == userId; });
    co_await persistAccounts();
    // Stands before the check of `self` because it uses locals only: the files go even if the
    // controller was destroyed meanwhile. A store fault in persistAccounts() skips it and the
    // files stay.
    if (leaving)
        AccountFiles::remove(dataDir, *leaving);
    if (!self)
        co_return;
    // With nobody signed in userId() is empty and equals no id, so this branch is for the active
    // account alone.
    if (m_state.userId() == userId) {
        co_await m_ctx.secureStore().clearActive();
        if (!self)
            co_return;
        co_await m_ctx.secureStore().clearPointId();
        if (!self)
            co_return;
        // `locked` depends on what is left: with another account saved, screenKey() gives "lock";
        // after the last one is removed it gives "login".
        publish(AuthState{false, std::nullopt, !m_accounts.isEmpty(), false, accountUsers()});
        co_return;
    }
    AuthState next = m_state;
    next.accounts = accountUsers();
    publish(std::move(next));
}

QCoro::Task<> AuthController::logout()
{
    // Nobody is signed in but the lock screen may be up: clearing `locked` takes screenKey() from
    // "lock" to "login" and leaves the saved accounts alone.
    if (!m_state.user) {
        AuthState next = m_state;
        next.user.reset();
        next.locked = false;
        publish(std::move(next));
        co_return;
    }
    // Signing out removes the active account altogether, its saved entry and files included. The
    // id is passed as a copy, since the state that holds it is replaced on the way.
    co_await removeAccount(QString(m_state.user->id));
}

QCoro::Task<> AuthController::updateActiveName(QString name)
{
    QPointer<AuthController> self(this);
    if (!m_state.user)
        co_return;
    const AuthUser renamed = m_state.user->copyWith(name);
    co_await m_ctx.secureStore().saveUser(renamed.encode());
    if (!self)
        co_return;
    // Searched after the wait, as the list may have changed during it. A user without an entry is
    // still renamed in the store and the state.
    const auto it = std::find_if(m_accounts.begin(), m_accounts.end(),
                                 [&](const SavedAccount &a) { return a.user.id == renamed.id; });
    if (it != m_accounts.end()) {
        it->user = renamed;
        co_await persistAccounts();
        if (!self)
            co_return;
    }
    AuthState next = m_state;
    next.user = renamed;
    next.accounts = accountUsers();
    publish(std::move(next));
}

void AuthController::beginAddAccount()
{
    AuthState next = m_state;
    // The user stays in the state: screenKey() gives "login" while this is set, and
    // cancelAddAccount() leads back to the screen from before.
    next.addingAccount = true;
    publish(std::move(next));
}

void AuthController::cancelAddAccount()
{
    AuthState next = m_state;
    next.addingAccount = false;
    publish(std::move(next));
}

void AuthController::signOut()
{
    detach(logout());
}

void AuthController::detach(QCoro::Task<> task)
{
    // The task is a parameter and not a capture: parameters live in the coroutine frame, while
    // captures would die with this temporary lambda at its first wait. Only SecureStoreError is
    // dropped here.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const SecureStoreError &) {
        }
    }(std::move(task));
}

QList<AuthUser> AuthController::accountUsers() const
{
    QList<AuthUser> users;
    users.reserve(m_accounts.size());
    for (const SavedAccount &a : m_accounts)
        users.append(a.user);
    return users;
}

void AuthController::publish(AuthState next)
{
    // An equal state sends no signal, so a call that changes nothing does not make QML evaluate
    // its bindings again.
    if (next == m_state)
        return;
    m_state = std::move(next);
    Q_EMIT changed();
}
