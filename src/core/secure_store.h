#pragma once

#include "core/secret_backend.h"

#include <QObject>
#include <memory>

// The app's one key-value store for secrets and settings. Every value is text;
// caller keys of the text and flag operations get the "str_" / "flag_"
// prefixes. Store failures are thrown as SecureStoreError.
class SecureStore : public QObject
{
    Q_OBJECT
public:
    explicit SecureStore(std::shared_ptr<SecretBackend> backend, QObject *parent = nullptr);

    static constexpr auto kToken = "auth_token";
    static constexpr auto kUser = "auth_user";
    static constexpr auto kAccounts = "auth_accounts";
    static constexpr auto kPointId = "selected_point_id";

    QCoro::Task<std::optional<QString>> readToken();
    QCoro::Task<> saveToken(QString token);
    QCoro::Task<std::optional<QString>> readUser();
    QCoro::Task<> saveUser(QString json);
    QCoro::Task<std::optional<QString>> readAccounts();
    QCoro::Task<> saveAccounts(QString json);
    QCoro::Task<> clearActive();
    QCoro::Task<std::optional<QString>> readPointId();
    QCoro::Task<> savePointId(QString id);
    QCoro::Task<> clearPointId();

    QCoro::Task<QString> readString(QString key, QString def = {});
    QCoro::Task<> writeString(QString key, QString value);
    QCoro::Task<bool> readFlag(QString key);
    QCoro::Task<> writeFlag(QString key, bool on);

    SecretBackend &backend() { return *m_backend; }

private:
    std::shared_ptr<SecretBackend> m_backend;
};
