#pragma once

#include "core/navigator.h"
#include "core/routes.h"

#include <QCoroTask>
#include <QMetaType>
#include <QVariant>
#include <concepts>
#include <optional>
#include <type_traits>

// What a route opened for an R gives back: std::optional<R>, empty when
// nothing usable came back (closed, or another type); a bool route gives
// false then.
template <typename R> using RouteAnswer = std::conditional_t<std::is_same_v<R, bool>, bool, std::optional<R>>;

// The plain result of a route (Navigator::plain) as R.
template <typename R> std::optional<R> routeResultAs(const QVariant &plain)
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

// Opens a page, dialog or sheet and gives its result as R. `args` is a
// QVariantMap or a struct with toMap(). Whoever awaits it checks that it is
// still there afterwards, as after any co_await.
template <typename R, typename Args = QVariantMap>
QCoro::Task<RouteAnswer<R>> openRoute(Navigator &navigator, QUrl page, Args args = {},
                                      Navigator::Kind kind = Navigator::Page)
{
    QVariantMap properties;
    if constexpr (std::is_same_v<Args, QVariantMap>)
        properties = std::move(args);
    else
        properties = args.toMap();
    QVariant shown = co_await navigator.push(std::move(page), std::move(properties), kind);
    const QVariant result = Navigator::plain(std::move(shown));
    if constexpr (std::is_same_v<R, bool>)
        co_return routeResultAs<bool>(result).value_or(false);
    else
        co_return routeResultAs<R>(result);
}

// The same, for a route of the table, by name.
template <typename R, typename Args = QVariantMap>
QCoro::Task<RouteAnswer<R>> openRoute(Navigator &navigator, Routes::Route route, Args args = {},
                                      Navigator::Kind kind = Navigator::Page)
{
    return openRoute<R>(navigator, Routes::url(route), std::move(args), kind);
}
