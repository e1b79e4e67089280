/*
 * Turns the relay's JSON rows into SignalRow values and lets each id through once. Fields that are
 * missing or not text count as absent, and only an absent id drops the row.
 */
#include "features/calls/call_signals.h"

namespace {
std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}
} // namespace

std::optional<SignalRow> SignalRow::fromJson(const QJsonObject &json)
{
    const auto id = optionalText(json, "id");
    if (!id)
        return std::nullopt;
    SignalRow row;
    row.id = *id;
    row.createdAt = optionalText(json, "createdAt");
    row.type = optionalText(json, "type").value_or(QString());
    row.from = optionalText(json, "from");
    row.payload = optionalText(json, "payload");
    return row;
}

QList<SignalRow> SignalCursor::take(const QList<QJsonObject> &rows)
{
    QList<SignalRow> out;
    for (const QJsonObject &json : rows) {
        const auto row = SignalRow::fromJson(json);
        if (!row || m_handled.contains(row->id))
            continue;
        m_handled.insert(row->id);
        // Skipped rows do not move it: a new row of 10:00 followed by a repeat of 10:01 leaves
        // 10:00.
        m_since = row->createdAt;
        out << *row;
    }
    return out;
}
