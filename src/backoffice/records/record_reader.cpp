#include "backoffice/records/record_reader.h"

#include <QJSValue>
#include <cmath>

namespace records {

std::optional<QString> idOf(const QJsonValue &v)
{
    if (v.isString()) {
        if (v.toString().isEmpty())
            return std::nullopt;
        return v.toString();
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 9.0e15)
            return std::nullopt;
        return QString::number(qint64(d));
    }
    return std::nullopt;
}

std::optional<QString> written(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isString() || v.isDouble())
        return json::display(v);
    return std::nullopt;
}

QJsonObject member(const QJsonObject &o, const QString &key)
{
    return o.value(key).toObject();
}

QVariant unwrapped(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

std::optional<QJsonObject> objectOf(const QVariant &plain)
{
    if (plain.metaType() == QMetaType::fromType<QJsonObject>())
        return plain.toJsonObject();
    if (plain.metaType() == QMetaType::fromType<QJsonValue>() && plain.toJsonValue().isObject())
        return plain.toJsonValue().toObject();
    if (plain.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(plain.toMap());
    return std::nullopt;
}

} // namespace records
