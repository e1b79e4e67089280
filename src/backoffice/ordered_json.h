#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

// A JSON value that writes its object members in the order they were added.
// QJsonObject keeps its keys sorted, so a request body built with it loses
// the order in which the back office lists the body's fields; every write
// body is built with this instead and written compactly as it was built.
//
// A default-made value is undefined: it writes nothing, a member given it is
// left out (as QJsonObject::insert drops an undefined value), and as a whole
// body it means "no body".
class OrderedJson
{
public:
    enum class Kind { Undefined, Null, Bool, Integer, Double, String, Object, Array, Raw };

    OrderedJson() = default;
    OrderedJson(std::nullptr_t)
        : m_kind(Kind::Null)
    {
    }
    OrderedJson(bool v)
        : m_kind(Kind::Bool)
        , m_bool(v)
    {
    }
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    OrderedJson(T v)
        : m_kind(Kind::Integer)
        , m_integer(qint64(v))
    {
    }
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    OrderedJson(T v)
        : m_kind(Kind::Double)
        , m_double(double(v))
    {
    }
    OrderedJson(const QString &v)
        : m_kind(Kind::String)
        , m_text(v)
    {
    }
    OrderedJson(const char *utf8)
        : OrderedJson(QString::fromUtf8(utf8))
    {
    }

    static OrderedJson object() { return OrderedJson(Kind::Object); }
    static OrderedJson array() { return OrderedJson(Kind::Array); }
    // A list of texts.
    static OrderedJson texts(const QStringList &list);
    // The value when there is one, else undefined (the member is left out).
    template <typename T> static OrderedJson opt(const std::optional<T> &v)
    {
        return v ? OrderedJson(*v) : OrderedJson();
    }
    // The value when there is one, else null (the member is sent as null).
    template <typename T> static OrderedJson orNull(const std::optional<T> &v)
    {
        return v ? OrderedJson(*v) : OrderedJson(nullptr);
    }
    // A value of the JSON parser; its objects' members come in QJsonObject's
    // (sorted) order, since the parser kept no other.
    static OrderedJson fromJson(const QJsonValue &v);
    // JSON text written elsewhere, kept exactly as it is; none when it is not
    // one JSON value.
    static std::optional<OrderedJson> raw(const QByteArray &json);

    // An object member, at the end; a key added again keeps its first place
    // and takes the new value. An undefined value leaves the key out.
    OrderedJson &add(const QString &key, OrderedJson value);
    OrderedJson &addIf(bool condition, const QString &key, OrderedJson value)
    {
        return condition ? add(key, std::move(value)) : *this;
    }
    // An array element; an undefined one is not added.
    OrderedJson &append(OrderedJson value);

    Kind kind() const { return m_kind; }
    bool isUndefined() const { return m_kind == Kind::Undefined; }
    // An object's keys, in order.
    QStringList keys() const;

    // Compact JSON text, members in the order added; empty when undefined.
    QByteArray toJson() const;
    // The same value for the JSON parser's readers (tests compare with it).
    QJsonValue toJsonValue() const;
    // What tells one attempt of a write from another when its Idempotency-Key
    // is chosen: a digest of the text that goes out, so equal bodies give
    // equal content and any change in a value or in the order gives another.
    QByteArray keyContent() const;

private:
    explicit OrderedJson(Kind kind)
        : m_kind(kind)
    {
    }
    void write(QByteArray &out) const;

    Kind m_kind = Kind::Undefined;
    bool m_bool = false;
    qint64 m_integer = 0;
    double m_double = 0;
    QString m_text;
    QByteArray m_raw;
    std::vector<QString> m_keys;       // an object's keys, in order
    std::vector<OrderedJson> m_values; // an object's values or an array's elements
};

// One string as a JSON text, quotes and escapes included.
void appendJsonString(QByteArray &out, const QString &text);
