#pragma once

#include "core/navigator.h"
#include "core/routes.h"
#include "ui/alive_guard.h"

#include <QCoroTask>
#include <QMetaType>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <concepts>
#include <optional>
#include <type_traits>

class AppContext;

// The base of every page's state object (`XScreenState`, created inside its
// QML page). It holds what each of them needs:
//
// - the container: the one of the engine that made the page (classBegin), or
//   the one a test passes to the constructor. A state always has one.
// - `started()`, called once when the page is set up (QML's
//   componentComplete, or start() from a test).
// - `loading` and `error` for the page's state view. A page is loading
//   until its state says otherwise (most read something first).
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
class ScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    // QML: the container comes from the engine in classBegin.
    explicit ScreenState(QObject *parent = nullptr);
    // Tests: this container; start() runs started().
    explicit ScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~ScreenState() override;

    void classBegin() override;
    void componentComplete() override { start(); }
    // Runs started() the first time.
    void start();

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    AppContext &ctx() const;

Q_SIGNALS:
    void loadingChanged();
    void errorChanged();

protected:
    // The page is set up: read what it shows.
    virtual void started() {}

    void setLoading(bool loading);
    void setError(const QString &error);

    AliveGuard::Watch alive() const { return m_alive.watch(); }
    // Every final class calls this first in its destructor (see above).
    void endAlive() { m_alive.end(); }

    // A message in the window's snack bar, while the page lives.
    void snack(const QString &text, int ms = 4000);

    // Opens a route and gives its result as R: std::optional<R>, empty when
    // nothing usable came back (closed, or another type); a bool route gives
    // false then. `args` is a QVariantMap or a struct with toMap(). The
    // caller checks `alive` after awaiting it, as after any co_await.
    template <typename R, typename Args = QVariantMap>
    auto open(Routes::Route route, Args args = {}, Navigator::Kind kind = Navigator::Page)
        -> QCoro::Task<std::conditional_t<std::is_same_v<R, bool>, bool, std::optional<R>>>;

    // The plain result of a route as R, as open() converts it.
    template <typename R> static std::optional<R> resultAs(const QVariant &plain);

private:
    QCoro::Task<QVariant> push(Routes::Route route, QVariantMap properties, Navigator::Kind kind);

    mutable AppContext *m_ctx = nullptr;
    bool m_started = false;
    bool m_loading = true;
    QString m_error;
    AliveGuard m_alive;
};

template <typename R> std::optional<R> ScreenState::resultAs(const QVariant &plain)
{
    if constexpr (requires {
                      {
                          R::fromVariant(plain)
                          } -> std::same_as<std::optional<R>>;
                  }) {
        return R::fromVariant(plain);
    } else if constexpr (std::is_same_v<R, bool>) {
        if (plain.metaType().id() == QMetaType::Bool)
            return plain.toBool();
        return std::nullopt;
    } else if constexpr (std::is_arithmetic_v<R>) {
        // Script numbers arrive as double, C++ ones as any number type.
        switch (plain.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return plain.value<R>();
        default:
            return std::nullopt;
        }
    } else {
        if (plain.metaType() == QMetaType::fromType<R>())
            return plain.value<R>();
        return std::nullopt;
    }
}

template <typename R, typename Args>
auto ScreenState::open(Routes::Route route, Args args, Navigator::Kind kind)
    -> QCoro::Task<std::conditional_t<std::is_same_v<R, bool>, bool, std::optional<R>>>
{
    QVariantMap properties;
    if constexpr (std::is_same_v<Args, QVariantMap>)
        properties = std::move(args);
    else
        properties = args.toMap();
    QVariant shown = co_await push(route, std::move(properties), kind);
    const QVariant result = Navigator::plain(std::move(shown));
    if constexpr (std::is_same_v<R, bool>)
        co_return resultAs<bool>(result).value_or(false);
    else
        co_return resultAs<R>(result);
}
