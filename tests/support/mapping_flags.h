#pragma once

#include <QByteArray>
#include <QFile>

// The VmFlags of this process's mapping that holds `at` ("hg": asked for in
// large pages), from /proc/self/smaps; empty when no mapping holds it or the
// system has no such file.
inline QByteArray mappingFlags(const void *at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        // A mapping's line opens with its range; its fields' with "Name:".
        if (dash > 0 && space > dash && line[space - 1] != ':') {
            bool ok = false;
            const auto begin = quintptr(line.left(dash).toULongLong(&ok, 16));
            const auto end = quintptr(line.mid(dash + 1, space - dash - 1).toULongLong(&ok, 16));
            inside = quintptr(at) >= begin && quintptr(at) < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return {};
}

// True when some mapping of this process holds the address `at`.
inline bool mapped(quintptr at)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash <= 0 || space <= dash)
            continue;
        bool ok = false;
        const auto begin = quintptr(line.left(dash).toULongLong(&ok, 16));
        const auto end = quintptr(line.mid(dash + 1, space - dash - 1).toULongLong(&ok, 16));
        if (at >= begin && at < end)
            return true;
    }
    return false;
}

#if defined(__GNUC__)
extern "C" void __asan_init() __attribute__((weak));
#endif

// True when AddressSanitizer's runtime is in the process: its new[] is the
// one every call reaches, the app's own stands aside.
inline bool sanitizerOwnsNew()
{
#if defined(__GNUC__)
    return &__asan_init != nullptr;
#else
    return false;
#endif
}
