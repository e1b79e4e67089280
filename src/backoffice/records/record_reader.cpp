#include "backoffice/records/record_reader.h"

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

QJsonObject member(const QJsonObject &o, const QString &key)
{
    return o.value(key).toObject();
}

} // namespace records
