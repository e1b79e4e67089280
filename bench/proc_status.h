#pragma once

// The memory lines of /proc/self/status the benchmarks read (Linux; 0
// elsewhere): VmRSS the resident size now, VmHWM its peak since the last
// resetPeak(); and the minor page faults so far (each a fresh page mapped).

#include <QByteArray>
#include <QFile>
#include <QList>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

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

// The process's minor page faults so far, all its threads', or 0.
inline long long minorFaults()
{
#if defined(Q_OS_UNIX)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        return usage.ru_minflt;
#endif
    return 0;
}
