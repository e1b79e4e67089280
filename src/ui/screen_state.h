#pragma once

#include "core/navigator.h"
#include "core/open_route.h"
#include "core/routes.h"
#include "ui/alive_guard.h"
#include "ui/engine_made.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <optional>

class AppContext;

// The base of every page's state object (`XScreenState`, created inside its
// QML page). It holds what each of them needs:
//
// - the container and `started()` of EngineMade: the container of the
//   engine that made the page, or the one a test passes; `started()` once
//   when the page is set up.
// - `loading`, `error`, `empty` and `status` for the page's StateView,
//   and `retry()` behind its "Qayta urinish". A page is loading until its
//   state says otherwise (most read something first). A read ends in
//   readDone() or readFailed(): a failed read is never shown as an empty
//   answer, and a failed refresh keeps what is on show.
// - the alive guard: after every co_await, check `alive` before touching
//   `this`.
// - `snack()` and a typed `open<R>(route, args)`.
//
// Destruction: the guard must turn false before the derived state's members
// go, because a member's destructor may resume a coroutine of this state
// (a pending reply, a dialog's waiter) which then checks the guard. A guard
// member of this base would end only after them, so every final state class
// ends it first thing in its destructor:
//
//     ~XScreenState() override { endAlive(); }
//
// A debug build asserts in ~ScreenState that it was ended.
class ScreenState : public EngineMade
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY statusChanged)
    // "loading", "failed", "empty" or "ready", in that order of precedence.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
public:
    // The error of a read that failed with nothing on show, where the page
    // has no text of its own.
    static inline const QString kLoadFailedText = QStringLiteral("Ma'lumotni yuklab bo'lmadi");
    // The snack bar's word when a refresh failed and the data on show stays.
    static inline const QString kRefreshFailedText = QStringLiteral("Ma'lumotni yangilab bo'lmadi");

    // QML: the container comes from the engine in classBegin.
    explicit ScreenState(QObject *parent = nullptr);
    // Tests: this container; start() runs started().
    explicit ScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~ScreenState() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool empty() const { return m_empty; }
    QString status() const;

    // Reads the page's content again ("Qayta urinish"). A page that reads
    // nothing has nothing to retry.
    Q_INVOKABLE virtual void retry() {}

Q_SIGNALS:
    void loadingChanged();
    void errorChanged();
    void statusChanged();

protected:
    void setLoading(bool loading);
    void setError(const QString &error);
    void setEmpty(bool empty);

    // The read answered: its error goes and `empty` says whether the answer
    // held nothing.
    void readDone(bool empty);
    // The read failed. With data on show it stays, the snack bar says the
    // refresh failed and this returns true; otherwise the page shows `text`
    // with "Qayta urinish" and this returns false.
    bool readFailed(const QString &text = kLoadFailedText);
    // What is on show answered another question (a filter changed): a
    // failed read that follows shows the error instead of keeping it.
    void forgetShown() { m_shown = false; }

    AliveGuard::Watch alive() const { return m_alive.watch(); }
    // Every final class calls this first in its destructor (see above).
    void endAlive() { m_alive.end(); }

    // Closes the page this state belongs to, only while it is the top route
    // (another page opened over it stays); its opener gets `result`.
    void closeOwnPage(const QVariant &result = {});

    // A message in the window's snack bar, while the page lives.
    void snack(const QString &text, int ms = 4000);

    // Opens a route and gives its result as R (see openRoute): empty, or
    // false for a bool route, when nothing usable came back. The caller
    // checks `alive` after awaiting it, as after any co_await.
    template <typename R, typename Args = QVariantMap>
    QCoro::Task<RouteAnswer<R>> open(Routes::Route route, Args args = {},
                                     Navigator::Kind kind = Navigator::Page)
    {
        return openRoute<R>(navigator(), route, std::move(args), kind);
    }
    // The same for a page of the state's own module that is not in the table.
    template <typename R, typename Args = QVariantMap>
    QCoro::Task<RouteAnswer<R>> open(QUrl page, Args args = {}, Navigator::Kind kind = Navigator::Page)
    {
        return openRoute<R>(navigator(), std::move(page), std::move(args), kind);
    }

    // The plain result of a route as R, as open() converts it.
    template <typename R> static std::optional<R> resultAs(const QVariant &plain)
    {
        return routeResultAs<R>(plain);
    }

private:
    Navigator &navigator() const;

    bool m_loading = true;
    QString m_error;
    bool m_empty = false;
    // The last read answered with something, which is on show.
    bool m_shown = false;
    AliveGuard m_alive;
};
