#pragma once

#include "core/api_client.h"
#include "core/clock.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class SecretBackend;
class SecureStore;
class DeviceInfo;

// The container of every app-wide service and controller. Each is made on
// first read and lives until the container goes or it is invalidated.
// Services are QObjects constructible as T(AppContext &).
class AppContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    struct Options
    {
        QString baseUrl;                       // the back-office origin
        std::shared_ptr<SecretBackend> secrets; // where the secure store keeps values
        QString dataDir;                       // per-user application data
        QString tempDir;                       // downloads, exports, media: see tempFolder()
        QString documentsDir;
        std::shared_ptr<Clock> clock = std::make_shared<Clock>();
        ApiClient::Timeouts timeouts;
    };

    explicit AppContext(Options options, QObject *parent = nullptr);
    ~AppContext() override;

    // Production options: encrypted store keyed from the OS credential store,
    // standard folders.
    static Options productionOptions();

    static AppContext *create(QQmlEngine *engine, QJSEngine *);

    // What QML made by `engine` works with: this container from now on.
    void attach(QQmlEngine *engine);
    // The container attached to the engine; none when nobody attached one
    // (main attaches the app's to its engine, tests theirs).
    static AppContext *fromEngine(const QQmlEngine *engine);
    // The container of the engine that made `made` (a page's state object).
    static AppContext *of(const QObject *made);

    const Options &options() const { return m_options; }
    QString baseUrl() const { return m_options.baseUrl; }
    QString version() const;
    const Clock &clock() const { return *m_options.clock; }
    // The folder for what the app puts in the temporary folder, made ready
    // for files only this user reads; empty when none can be had.
    QString tempFolder() const;

    SecureStore &secureStore();
    ApiClient &apiClient();
    DeviceInfo &deviceInfo();

    template<typename T>
    T &get()
    {
        const std::type_index key(typeid(T));
        auto it = m_services.find(key);
        if (it == m_services.end()) {
            auto made = std::make_unique<T>(*this);
            T *ptr = made.get();
            m_services.emplace(key, std::move(made));
            return *ptr;
        }
        return static_cast<T &>(*it->second);
    }

    template<typename T>
    bool has() const
    {
        return m_services.count(std::type_index(typeid(T))) != 0;
    }

    // Replaces a service, for tests and platform stand-ins.
    template<typename T>
    T &provide(std::unique_ptr<T> service)
    {
        T *ptr = service.get();
        retire(std::type_index(typeid(T)));
        m_services[std::type_index(typeid(T))] = std::move(service);
        return *ptr;
    }

    // Drops a service so that its next read builds it from scratch.
    template<typename T>
    void invalidate()
    {
        retire(std::type_index(typeid(T)));
        Q_EMIT invalidated(QString::fromLatin1(T::staticMetaObject.className()));
    }

    // State that belongs to the signed-in account (selected point, carts)
    // registers here, usually from its constructor; the root gate drops all of
    // it when the signed-in user changes away.
    template<typename T>
    void registerPerAccount()
    {
        m_perAccount[std::type_index(typeid(T))] = [this] { invalidate<T>(); };
    }
    void invalidatePerAccount();

Q_SIGNALS:
    void invalidated(const QString &className);

private:
    void retire(std::type_index key);

    Options m_options;
    std::unique_ptr<SecureStore> m_store;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<DeviceInfo> m_device;
    std::unordered_map<std::type_index, std::unique_ptr<QObject>> m_services;
    std::unordered_map<std::type_index, std::function<void()>> m_perAccount;
};
