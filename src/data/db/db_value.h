#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

// One column of an insert record: either a value or absent. An absent column
// is left out of the statement, so it keeps its default (or, in an update,
// its stored value). For nullable columns T is std::optional<...> and a
// present std::nullopt writes NULL.
template<typename T>
class Value
{
public:
    Value() = default;

    template<typename U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Value> && std::constructible_from<T, U &&>)
    Value(U &&value) // NOLINT: implicit on purpose, records are filled by assignment
        : m_value(std::in_place, std::forward<U>(value))
    {
    }

    static Value absent() { return {}; }

    bool present() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::optional<T> m_value;
};
