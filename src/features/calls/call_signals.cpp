#include "features/calls/call_signals.h"

#include "core/clock.h"

#include <QRandomGenerator>

QString newCallId(bool video, qint64 epochMs, quint32 random)
{
    return (video ? QStringLiteral("video:") : QStringLiteral("audio:")) + QString::number(epochMs, 16) +
           QString::number(random, 16);
}

QString newCallId(bool video, const Clock &clock, const std::function<quint32()> &random)
{
    const quint32 draw = random ? random() : quint32(QRandomGenerator::global()->bounded(1u << 31));
    return newCallId(video, clock.now().toMSecsSinceEpoch(), draw & 0x7fffffffu);
}

bool isVideoCallId(const QString &callId)
{
    return callId.startsWith(QLatin1String("video:"));
}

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
        m_since = row->createdAt;
        out << *row;
    }
    return out;
}
