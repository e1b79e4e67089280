#pragma once

// The memory lines of /proc/self/status the benchmarks read (Linux; 0
// elsewhere): VmRSS the resident size now, VmHWM its peak since the last
// resetPeak().

#include <QByteArray>
#include <QFile>
#include <QList>

inline double statusMiB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
