#pragma once

#include <QString>
#include <functional>

class Clock;

// A call id, as the CALL message carries it and the signal relay files a
// call's signals under: "video" or "audio", ":", the start time in
// milliseconds and a random number below 2^31, both in lowercase
// hexadecimal, nothing between.
QString newCallId(bool video, qint64 epochMs, quint32 random);
// The same with the container's clock and a random draw (the source is
// injectable for tests; by default the system's).
QString newCallId(bool video, const Clock &clock, const std::function<quint32()> &random = {});
bool isVideoCallId(const QString &callId);
