/*
 * Serves secrets from a hash in memory, without ever suspending. Each operation tests `failing`
 * first, so a failed write or removal leaves the values as they were.
 */
#include "core/secret_backend.h"

namespace {
void failIf(bool failing)
{
    if (failing)
        throw SecureStoreError(QStringLiteral("Secret storage unavailable"));
}
} // namespace

QCoro::Task<std::optional<QString>> MemorySecretBackend::read(QString key)
{
    failIf(failing);
    auto it = values.constFind(key);
    if (it == values.cend())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemorySecretBackend::write(QString key, QString value)
{
    failIf(failing);
    values.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecretBackend::remove(QString key)
{
    failIf(failing);
    values.remove(key);
    co_return;
}
