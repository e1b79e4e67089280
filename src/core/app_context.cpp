/*
 * Builds the core objects on first use and lets QML find their container through a property set on
 * its engine. The API client and the device identity both pull in the secure store, so asking for
 * either creates it too. These three have members of their own, while other services sit in a map
 * keyed by type. A service in the map can be retired alone or together with those registered per
 * account, and its next get() builds a new one.
 */
#include "core/app_context.h"

#include "core/app_config.h"
#include "core/device_info.h"
#include "core/encrypted_file_backend.h"
#include "core/private_files.h"
#include "core/secure_store.h"

#include <QPointer>
#include <QStandardPaths>

namespace {
const char *const kEngineProperty = "dorvexaContext";
} // namespace

AppContext::AppContext(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (!m_options.secrets)
        m_options.secrets = std::make_shared<MemorySecretBackend>();
    // A null clock is replaced here, which lets clock() dereference it unchecked.
    if (!m_options.clock)
        m_options.clock = std::make_shared<Clock>();
    if (m_options.baseUrl.isEmpty())
        m_options.baseUrl = AppConfig::baseUrl();
}

AppContext::~AppContext()
{
    // Services may hold references to the core ones; drop them first, newest
    // first is not needed since they only point down.
    m_services.clear();
}

AppContext::Options AppContext::productionOptions()
{
    Options o;
    o.baseUrl = AppConfig::baseUrl();
    o.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    o.tempDir = privatefiles::defaultTempFolder();
    o.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    o.secrets = std::make_shared<EncryptedFileBackend>(o.dataDir + QStringLiteral("/secure_store.bin"),
                                                       std::make_shared<KeychainKeyProvider>());
    return o;
}

AppContext *AppContext::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ctx = fromEngine(engine);
    if (!ctx)
        qFatal("a QML engine without a container: attach one (AppContext::attach) before loading");
    // The engine would otherwise own the singleton returned here and delete a container that
    // belongs to C++ code.
    QJSEngine::setObjectOwnership(ctx, QJSEngine::CppOwnership);
    return ctx;
}

void AppContext::attach(QQmlEngine *engine)
{
    // Held as a QPointer, so an engine that outlives its container reads null from fromEngine
    // instead of a dangling pointer.
    engine->setProperty(kEngineProperty, QVariant::fromValue(QPointer<QObject>(this)));
}

AppContext *AppContext::fromEngine(const QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    const QVariant attached = engine->property(kEngineProperty);
    return attached.isValid() ? qobject_cast<AppContext *>(attached.value<QPointer<QObject>>().data())
                              : nullptr;
}

AppContext *AppContext::of(const QObject *made)
{
    return fromEngine(made ? qmlEngine(made) : nullptr);
}

QString AppContext::tempFolder() const
{
    return privatefiles::tempFolder(m_options.tempDir);
}

QString AppContext::version() const
{
    return AppConfig::version();
}

SecureStore &AppContext::secureStore()
{
    if (!m_store)
        m_store = std::make_unique<SecureStore>(m_options.secrets);
    return *m_store;
}

ApiClient &AppContext::apiClient()
{
    if (!m_api)
        m_api = std::make_unique<ApiClient>(m_options.baseUrl, &secureStore(), m_options.timeouts);
    return *m_api;
}

DeviceInfo &AppContext::deviceInfo()
{
    if (!m_device)
        m_device = std::make_unique<DeviceInfo>(secureStore());
    return *m_device;
}

void AppContext::invalidatePerAccount()
{
    // A copy: an invalidation may register another per-account service.
    const auto perAccount = m_perAccount;
    // Registrations stay in m_perAccount after the drop; a rebuilt service that registers again
    // overwrites its own entry.
    for (const auto &[type, drop] : perAccount)
        drop();
}

void AppContext::retire(std::type_index key)
{
    auto it = m_services.find(key);
    if (it == m_services.end())
        return;
    // Deferred: the service may be on the call stack or awaited right now.
    QObject *old = it->second.release();
    // The entry goes at once, so a get() made before the deferred delete runs already builds a new
    // instance beside the old one.
    m_services.erase(it);
    old->deleteLater();
}
