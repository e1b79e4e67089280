#pragma once

#include "router.h"

#include <QDateTime>
#include <QHash>
#include <functional>

// The first answer to a write sent with an Idempotency-Key, kept for a day by
// user, method, path and key, so a request the client sends again (a dropped
// connection, the user pressing the button once more) changes nothing and
// gets the same answer. The same key with another body is refused, as the
// IETF draft on the header advises.
class IdempotencyStore
{
public:
    static constexpr qint64 kKeepSeconds = 24 * 3600;

    // Runs `handle` unless the request repeats a kept one; answers of 500 and
    // above are not kept, so the client may try again.
    DemoReply run(const DemoRequest &request, const QDateTime &now, const std::function<DemoReply()> &handle);

private:
    struct Entry
    {
        QByteArray bodyHash;
        DemoReply reply;
        QDateTime at;
    };
    void forgetOlderThan(const QDateTime &limit);

    QHash<QString, Entry> m_entries;
    QDateTime m_lastSweep;
};
