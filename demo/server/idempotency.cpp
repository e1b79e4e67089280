/*
 * Replays the kept answer when a write comes again under the same slot, and otherwise runs the
 * handler and keeps what it returned. Time comes in from the caller, and both the sweep and the
 * lookup measure age against the same limit.
 */
#include "idempotency.h"

#include <QCryptographicHash>

DemoReply IdempotencyStore::run(const DemoRequest &request, const QDateTime &now,
                                const std::function<DemoReply()> &handle)
{
    const QByteArray key = request.header("Idempotency-Key");
    if (key.isEmpty() || request.method == "GET")
        return handle();
    // Segments are decoded and may hold any character; a NUL cannot reach them.
    const QString slot = request.user.id + QChar(0) + QString::fromLatin1(request.method) + QChar(0) +
                         request.segments.join(QChar(0)) + QChar(0) + QString::fromUtf8(key);
    const QByteArray hash = QCryptographicHash::hash(request.body, QCryptographicHash::Sha256);
    const QDateTime limit = now.addSecs(-kKeepSeconds);
    forgetOlderThan(limit);
    // The age is tested here because a skipped sweep can leave expired entries in the table; the
    // insert below then replaces such an entry.
    if (const auto it = m_entries.constFind(slot); it != m_entries.constEnd() && it->at >= limit) {
        if (it->bodyHash != hash)
            return DemoReply::error(422, QStringLiteral("Idempotency-Key boshqa so'rov bilan ishlatilgan"));
        return it->reply;
    }
    DemoReply reply = handle();
    if (reply.status < 500)
        m_entries.insert(slot, Entry{hash, reply, now});
    return reply;
}

void IdempotencyStore::forgetOlderThan(const QDateTime &limit)
{
    // A sweep an hour is enough; a lookup checks the age of its own entry.
    if (m_lastSweep.isValid() && m_lastSweep <= limit && m_lastSweep.secsTo(limit) < 3600)
        return;
    m_lastSweep = limit;
    // Erase returns the following entry, so the loop steps on by itself only when it keeps one.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->at < limit ? m_entries.erase(it) : std::next(it);
}
