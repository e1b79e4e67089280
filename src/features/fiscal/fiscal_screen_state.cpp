#include "features/fiscal/fiscal_screen_state.h"

#include "core/app_context.h"
#include "core/secure_store.h"
#include "core/snackbar.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {
// "" means nothing is preset for this shop.
QString preset(const char *value)
{
    return QString::fromUtf8(value);
}

// Why a request got no usable answer, as a camel-case kind of failure.
QString kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("connectionError");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("badCertificate");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("cancel");
    default:
        return QStringLiteral("unknown");
    }
}

bool privateV4(quint32 a)
{
    return (a >> 24) == 10 || (a >> 24) == 127 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u)
           || (a >> 16) == ((169u << 8) | 254u);
}
} // namespace

FiscalScreenState::FiscalScreenState(QObject *parent)
    : QObject(parent)
    , m_values(defaults())
{
}

FiscalScreenState::FiscalScreenState(AppContext &ctx, QObject *parent)
    : FiscalScreenState(parent)
{
    m_ctx = &ctx;
}

void FiscalScreenState::classBegin()
{
    if (!m_ctx)
        m_ctx = AppContext::of(this);
}

QStringList FiscalScreenState::keys()
{
    return {QStringLiteral("fiscalBase"),     QStringLiteral("fiscalStir"),     QStringLiteral("fiscalKey"),
            QStringLiteral("fiscalModule"),   QStringLiteral("fiscalTerminal"), QStringLiteral("fiscalHost"),
            QStringLiteral("fiscalPort")};
}

QString FiscalScreenState::serviceHost()
{
    return preset(DORVEXA_FISCAL_SERVICE_HOST);
}

QStringList FiscalScreenState::defaults()
{
    const QString host = serviceHost();
    const QString base = host.isEmpty() ? QString() : QStringLiteral("http://") + host + QStringLiteral("/remote-access-api");
    return {base,
            preset(DORVEXA_FISCAL_STIR),
            QString(), // the key is never built in
            preset(DORVEXA_FISCAL_MODULE),
            preset(DORVEXA_FISCAL_TERMINAL),
            preset(DORVEXA_FISCAL_AGENT_IP),
            QStringLiteral("3447")};
}

QString FiscalScreenState::companyInfoUrl(const QString &base, const QString &stir)
{
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    QString b = base.trimmed();
    b.remove(trailingSlashes);
    return b + QStringLiteral("/company/info/") + stir.trimmed();
}

bool FiscalScreenState::privateHost(const QString &host)
{
    const QString h = host.toLower();
    if (h == QLatin1String("localhost") || h.endsWith(QLatin1String(".localhost")) || h.endsWith(QLatin1String(".local")))
        return true;
    QHostAddress address;
    if (!address.setAddress(h))
        return !h.isEmpty() && !h.contains(u'.'); // a name of the local network
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return privateV4(address.toIPv4Address());
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return privateV4(v4);
    return address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast();
}

void FiscalScreenState::setValue(int index, const QString &text)
{
    if (index < 0 || index >= m_values.size() || m_values.at(index) == text)
        return;
    m_values[index] = text;
    Q_EMIT valuesChanged();
}

QCoro::Task<> FiscalScreenState::loadTask()
{
    QPointer<FiscalScreenState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    if (!ctx)
        co_return;
    const QStringList names = keys();
    const QStringList fallback = defaults();
    QStringList read;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString value = fallback.at(i);
        try {
            const QString key = names.at(i);
            const QString def = fallback.at(i);
            value = co_await ctx->secureStore().readString(key, def);
        } catch (const std::exception &) {
            // An unreadable store shows the defaults.
        }
        if (!self || !ctx)
            co_return;
        read << value;
    }
    m_values = read;
    m_loading = false;
    Q_EMIT valuesChanged();
    Q_EMIT changed();
}

QCoro::Task<bool> FiscalScreenState::saveTask()
{
    QPointer<FiscalScreenState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    if (!ctx)
        co_return false;
    const QStringList names = keys();
    QStringList trimmed;
    for (const QString &v : m_values)
        trimmed << v.trimmed();
    try {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString key = names.at(i);
            const QString value = trimmed.at(i);
            co_await ctx->secureStore().writeString(key, value);
            if (!ctx)
                co_return false;
        }
    } catch (const std::exception &) {
        if (self && ctx)
            ctx->get<Snackbar>().show(QStringLiteral("Sozlama saqlanmadi"));
        co_return false;
    }
    if (self && ctx)
        ctx->get<Snackbar>().show(QStringLiteral("Fiskal sozlama saqlandi"));
    co_return true;
}

QCoro::Task<> FiscalScreenState::testTask()
{
    QPointer<FiscalScreenState> self(this);
    if (m_testing)
        co_return;
    m_testing = true; // before the save, so a second press waits for this test
    Q_EMIT changed();
    (void)co_await saveTask();
    if (!self)
        co_return;
    m_result.clear();
    Q_EMIT changed();
    const QString url = companyInfoUrl(m_values.value(0), m_values.value(1));
    const QString key = m_values.value(2).trimmed();
    QStringList log{QStringLiteral("GET ") + url};
    const QStringList lines = co_await request(url, key);
    if (!self)
        co_return;
    log << lines;
    m_testing = false;
    m_result = log.join(u'\n') + u'\n';
    Q_EMIT changed();
}

QCoro::Task<QStringList> FiscalScreenState::request(QString url, QString key)
{
    const QString unreachable = QStringLiteral("Manzilga ulanib bo'lmadi. Soliq agenti (") + serviceHost()
                                + QStringLiteral(") aynan SHU kompyuterda ishlab turibdimi? Ilovani kassa mashinasida oching.");
    const QUrl target(url, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return QStringList{QStringLiteral("XATO: Manzil noto'g'ri: ") + url};
    // The key would cross the network in the clear: only to this computer
    // or a private network.
    if (!key.isEmpty() && scheme == QLatin1String("http") && !privateHost(target.host()))
        co_return QStringList{
            QStringLiteral("XATO: insecureConnection"),
            QStringLiteral("Maxfiy kalit shifrlanmagan http orqali faqat shu kompyuter yoki lokal tarmoqdagi "
                           "agentga yuboriladi. Manzilni https bilan kiriting.")};

    // A client of its own: no back-office address, token or interceptor.
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(target);
    if (!key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(network.get(request),
                                                                     [](QNetworkReply *r) { r->deleteLater(); });
    QString timedOut;
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QNetworkReply *raw = reply.get();
    QObject::connect(&connectTimer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = QStringLiteral("connectionTimeout");
        raw->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = QStringLiteral("receiveTimeout");
        raw->abort();
    });
    // Connected once the request is out; from then on the answer has its own time.
    QObject::connect(raw, &QNetworkReply::requestSent, &connectTimer, [&connectTimer, &receiveTimer, this] {
        connectTimer.stop();
        receiveTimer.start(timeouts.receive);
    });
    QObject::connect(raw, &QNetworkReply::readyRead, &receiveTimer, [&receiveTimer, this] {
        if (receiveTimer.isActive())
            receiveTimer.start(timeouts.receive);
    });
    connectTimer.start(timeouts.connect);
    if (!raw->isFinished())
        co_await qCoro(raw, &QNetworkReply::finished);
    connectTimer.stop();
    receiveTimer.stop();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = raw->readAll();
    QString bodyText = QString::fromUtf8(body);
    const bool json = raw->header(QNetworkRequest::ContentTypeHeader).toString().contains(QLatin1String("json"));
    if (json) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError)
            bodyText = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    const bool replied = status.isValid();
    const QNetworkReply::NetworkError error = raw->error();
    if (replied && timedOut.isEmpty())
        co_return QStringList{QStringLiteral("Status: ") + QString::number(status.toInt()), QStringLiteral("---"),
                              bodyText};
    if (!timedOut.isEmpty() || error != QNetworkReply::NoError) {
        const QString kind = timedOut.isEmpty() ? kindOf(error) : timedOut;
        QStringList lines{QStringLiteral("XATO: ") + kind};
        if (replied)
            lines << QStringLiteral("Status: ") + QString::number(status.toInt()) << bodyText;
        else
            lines << (timedOut.isEmpty() ? raw->errorString() : QString()) << unreachable;
        co_return lines;
    }
    co_return QStringList{QStringLiteral("XATO: ") + raw->errorString()};
}
