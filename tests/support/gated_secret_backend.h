#pragma once

#include "core/secure_store.h"

#include <QCoroSignal>
#include <QObject>

// Holds the reads or writes of a secret store until the test opens it, as a
// slow platform credential store would.
class SecretGate : public QObject
{
    Q_OBJECT
public:
    bool open = true;
    void release()
    {
        open = true;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

class GatedSecretBackend final : public SecretBackend
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!reads.open)
            co_await qCoro(&reads, &SecretGate::opened);
        co_return co_await memory.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        ++writesStarted;
        if (!writes.open)
            co_await qCoro(&writes, &SecretGate::opened);
        co_await memory.write(key, value);
    }
    QCoro::Task<> remove(QString key) override { return memory.remove(key); }

    SecretGate reads;
    SecretGate writes;
    int writesStarted = 0;
    MemorySecretBackend memory;
};
