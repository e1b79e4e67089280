/*
 * Builds call ids with a prefix for video or audio and tells the kinds apart by it.
 */
#include "backoffice/call_id.h"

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
    // The mask holds an injected source below 2^31, as the default draw already is: 0x80000001
    // becomes 1.
    return newCallId(video, clock.now().toMSecsSinceEpoch(), draw & 0x7fffffffu);
}

bool isVideoCallId(const QString &callId)
{
    return callId.startsWith(QLatin1String("video:"));
}
