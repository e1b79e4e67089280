#include "core/api_client.h"

#include "core/secure_store.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>
#include <mutex>

namespace {

// The process-wide trust: the bundled certificate bytes and, built from them
// and the system roots on first use, the TLS configuration. Any thread may
// ask for it (QML image loads come from their own thread).
struct Trust
{
    std::mutex mutex;
    QByteArray bytes;
    std::optional<QSslConfiguration> conf; // reading the system roots is slow: once per certificate set
    bool installed = false;                // the configuration is also the process default
};

Trust &trust()
{
    static Trust t;
    return t;
}

// The most an announced length is trusted with: a buffer of that size is
// set aside before the body comes.
constexpr qint64 kMostReserved = qint64(256) << 20;
constexpr qint64 kRoomAfter = 64;

struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const
    {
        if (r)
            r->deleteLater();
    }
};

// Takes the reply's body as it arrives, read straight into its place: one
// buffer sized from the announced length, or, for a read in place, the one
// Qt fills from the connection itself. Copied out of Qt's pieces into a
// growing buffer, a large body (a catalogue is 27 MB) was held several times
// over, and with large blocks mapped apart every fresh page of each copy made
// the transfer slower.
class BodyCollector : public QObject
{
public:
    explicit BodyCollector(QNetworkReply *reply)
        : m_reply(reply)
    {
        connect(reply, &QNetworkReply::metaDataChanged, this, &BodyCollector::findStore);
        connect(reply, &QIODevice::readyRead, this, &BodyCollector::take);
    }

    // The whole body; `store` is set when it lies in Qt's buffer.
    QByteArray finish(BodyStore &store)
    {
        findStore();
        if (m_store) {
            store = m_store;
            return QByteArray::fromRawData(m_store.data(), qsizetype(m_reply->bytesAvailable()));
        }
        take();
        return std::move(m_body);
    }

private:
    // Qt sizes its buffer from the announced length once the head is read
    // (only a request that asked for it, only for a 200 reply with that
    // length, uncompressed); the body then stays there until handed over.
    void findStore()
    {
        if (m_store || !m_reply || !m_body.isNull())
            return;
        // Qt made it with new[] in its own thread as soon as the head was
        // read: where the process puts large arrays in large pages
        // (putLargeArraysInLargePages), it was had in them before the first
        // byte landed.
        m_store = m_reply->attribute(QNetworkRequest::DownloadBufferAttribute).value<BodyStore>();
    }

    qint64 announced() const
    {
        bool known = false;
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        return known ? length : -1;
    }

    void take()
    {
        findStore();
        if (m_store || !m_reply)
            return;
        if (m_body.isNull()) {
            // A little room after the body: readers that look past its end
            // (the catalogue's) use it instead of a copy. The announced size
            // is only a hint, trusted up to a bound.
            const qint64 length = announced();
            if (length > 0 && length <= kMostReserved)
                m_body.reserve(length + kRoomAfter);
        }
        // Into the buffer itself, no piece copied out first.
        for (qint64 more = m_reply->bytesAvailable(); more > 0; more = m_reply->bytesAvailable()) {
            const qsizetype at = m_body.size();
            m_body.resize(at + qsizetype(more));
            const qint64 read = m_reply->read(m_body.data() + at, more);
            m_body.resize(at + qsizetype(std::max<qint64>(read, 0)));
            if (read <= 0)
                break;
        }
    }

    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    BodyStore m_store;
};

// A single-shot limit that gives back, once, the time the app was too busy
// to read: fired seconds after its time, the answer may be waiting unread
// behind this event (a long page build held the thread).
class Limit : public QObject
{
public:
    explicit Limit(std::function<void()> onExpired)
        : m_onExpired(std::move(onExpired))
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &Limit::expire);
    }
    void arm(std::chrono::milliseconds limit)
    {
        m_timer.start(limit);
        m_armed.start();
    }
    void stop() { m_timer.stop(); }

private:
    void expire()
    {
        const qint64 late = m_armed.elapsed() - m_timer.interval();
        if (late > kBusySlackMs) {
            arm(std::chrono::milliseconds(late));
            return;
        }
        m_onExpired();
    }

    static constexpr qint64 kBusySlackMs = 1000;
    std::function<void()> m_onExpired;
    QTimer m_timer;
    QElapsedTimer m_armed;
};

// Qt has only an inactivity time-out; this tells the connect, send and
// receive phases apart, each limited while it makes no progress, and holds
// the whole request to its deadline, which no trickle of bytes restarts. The
// reply is aborted when a limit runs out.
class TransferWatch : public QObject
{
public:
    enum class Phase { Connecting, Sending, Receiving };

    struct Limits
    {
        std::chrono::milliseconds connect, send, receive, deadline;
    };

    TransferWatch(QNetworkReply *reply, bool hasBody, const RequestOptions &o, Limits limits)
        : m_reply(reply)
        , m_hasBody(hasBody)
        , m_limits(limits)
        , m_phaseLimit([this] { expire(); })
        , m_deadline([this] { expire(); })
    {
        m_deadline.arm(m_limits.deadline);
        m_phaseLimit.arm(m_limits.connect);
        connect(reply, &QNetworkReply::encrypted, this, [this] { connected(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this, o](qint64 done, qint64 total) {
            if (done > 0)
                connected();
            if (total > 0 && done >= total)
                m_bodySent = true;
            if (m_phase == Phase::Sending) {
                if (m_bodySent)
                    receiving();
                else
                    m_phaseLimit.arm(m_limits.send);
            }
            if (o.onSendProgress)
                o.onSendProgress(done, total);
        });
        // Qt reports no "connected" event of its own: the TLS handshake, the
        // request's head or the first bytes of its body written mark it.
        // "Sent" comes once the head is out; a body still going out keeps
        // the send phase (and its limit) until its last byte.
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            if (m_bodySent)
                receiving();
            else
                connected();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { receiving(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this, o](qint64 done, qint64 total) {
            receiving();
            if (o.onReceiveProgress)
                o.onReceiveProgress(done, total);
        });
    }

    std::optional<ApiError::Kind> fired;

private:
    void connected()
    {
        if (m_phase != Phase::Connecting)
            return;
        if (!m_hasBody) {
            receiving();
            return;
        }
        m_phase = Phase::Sending;
        m_phaseLimit.arm(m_limits.send);
    }
    void receiving()
    {
        m_phase = Phase::Receiving;
        m_phaseLimit.arm(m_limits.receive);
    }
    void expire()
    {
        if (fired)
            return;
        fired = m_phase == Phase::Connecting ? ApiError::Kind::Connect
                : m_phase == Phase::Sending  ? ApiError::Kind::Send
                                             : ApiError::Kind::Receive;
        m_phaseLimit.stop();
        m_deadline.stop();
        if (m_reply)
            m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    bool m_hasBody;
    bool m_bodySent = !m_hasBody;
    Limits m_limits;
    Phase m_phase = Phase::Connecting;
    Limit m_phaseLimit;
    Limit m_deadline;
};

ApiError::Kind kindOf(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::SslHandshakeFailedError:
        return ApiError::Kind::Tls;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return ApiError::Kind::Connect;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
        return ApiError::Kind::Receive;
    case QNetworkReply::OperationCanceledError:
        return ApiError::Kind::Cancelled;
    default:
        return ApiError::Kind::Other;
    }
}

// What the user reads; Qt's own error strings are English and technical.
QString faultText(ApiError::Kind kind, bool timedOut)
{
    switch (kind) {
    case ApiError::Kind::Tls:
        return ApiError::kTlsText;
    case ApiError::Kind::Connect:
        return timedOut ? QStringLiteral("serverga ulanish vaqti tugadi")
                        : QStringLiteral("serverga ulanib bo'lmadi");
    case ApiError::Kind::Send:
        return QStringLiteral("so'rovni yuborish vaqti tugadi");
    case ApiError::Kind::Receive:
        return timedOut ? QStringLiteral("server javobi kutish vaqti tugadi")
                        : QStringLiteral("server ulanishni javobsiz uzdi");
    case ApiError::Kind::Cancelled:
        return QStringLiteral("so'rov bekor qilindi");
    case ApiError::Kind::Truncated:
        return QStringLiteral("server javobi to'liq kelmadi");
    case ApiError::Kind::BadStatus:
    case ApiError::Kind::Other:
        break;
    }
    return QStringLiteral("ulanib bo'lmadi");
}

TransferWatch::Limits limitsOf(const RequestOptions &o, const ApiClient::Timeouts &t, bool hasBody,
                               bool upload)
{
    using ms = std::chrono::milliseconds;
    TransferWatch::Limits l{o.connectTimeout.value_or(t.connect), o.sendTimeout.value_or(t.send),
                            o.receiveTimeout.value_or(t.receive), ms{}};
    if (o.deadline) {
        l.deadline = *o.deadline;
        return l;
    }
    const bool transfer = upload || !o.decodeJson || bool(o.onReceiveProgress);
    l.deadline = transfer ? t.transferDeadline : t.deadline;
    // A request that waits longer than usual in a phase (an AI answer) is
    // not cut short by the deadline of the ordinary ones.
    if (o.connectTimeout || o.sendTimeout || o.receiveTimeout)
        l.deadline = std::max(l.deadline, l.connect + (hasBody ? l.send : ms{}) + l.receive);
    return l;
}

} // namespace

QJsonValue decodeBody(const QByteArray &raw)
{
    // A byte-order mark may open the text, as the JSON parser allows.
    const QByteArray trimmed = (raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw).trimmed();
    if (trimmed.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError err{};
    if (trimmed.startsWith('{') || trimmed.startsWith('[')) {
        const auto doc = QJsonDocument::fromJson(trimmed, &err);
        if (err.error != QJsonParseError::NoError)
            return QJsonValue(QJsonValue::Undefined);
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }
    // Scalars ("ok", 5, true) are JSON too.
    const auto doc = QJsonDocument::fromJson("[" + trimmed + "]", &err);
    if (err.error != QJsonParseError::NoError || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().at(0);
}

QByteArray ApiResponse::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

ApiError::ApiError(Kind kind, int status, const QString &message, bool timedOut)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_status(status)
    , m_message(message)
    , m_timedOut(timedOut)
{
}

QString ApiError::textOf(int networkError)
{
    const auto error = QNetworkReply::NetworkError(networkError);
    return faultText(kindOf(error), error == QNetworkReply::TimeoutError);
}

QString pathSegment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

ApiClient::ApiClient(QString baseUrl, SecureStore *store, Timeouts timeouts, QObject *parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_store(store)
    , m_timeouts(timeouts)
    , m_nam(std::make_unique<QNetworkAccessManager>())
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

ApiClient::~ApiClient() = default;

QUrl ApiClient::url(const QString &path, const QueryItems &query) const
{
    QUrl u(m_baseUrl + path, QUrl::StrictMode);
    if (!query.isEmpty()) {
        // Encode explicitly: QUrlQuery leaves "+" alone, which servers read as a blank.
        QByteArray q;
        for (const auto &[k, v] : query) {
            if (!q.isEmpty())
                q += '&';
            q += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
        }
        u.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    }
    return u;
}

QCoro::Task<ApiResponse> ApiClient::get(QString path, QueryItems query)
{
    co_return co_await send("GET", path, query, {}, {});
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, QJsonValue data)
{
    QByteArray body;
    if (data.isObject())
        body = QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    else if (data.isArray())
        body = QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact);
    co_return co_await send("POST", path, {}, body, {});
}

QCoro::Task<ApiResponse> ApiClient::put(QString path, QJsonValue data)
{
    const QByteArray body = data.isArray() ? QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    co_return co_await send("PUT", path, {}, body, {});
}

QCoro::Task<ApiResponse> ApiClient::patch(QString path, QJsonValue data)
{
    const QByteArray body = data.isArray() ? QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    co_return co_await send("PATCH", path, {}, body, {});
}

QCoro::Task<ApiResponse> ApiClient::del(QString path)
{
    co_return co_await send("DELETE", path, {}, {}, {});
}

QCoro::Task<ApiResponse> ApiClient::send(QByteArray verb, QString path, QueryItems query, QByteArray body,
                                         QByteArray contentType, RequestOptions options)
{
    QNetworkRequest req(url(path, query));
    req.setRawHeader("Content-Type", contentType.isEmpty() ? QByteArray("application/json") : contentType);
    co_return co_await execute(verb, req, body, nullptr, nullptr, std::move(options));
}

QCoro::Task<ApiResponse> ApiClient::sendMultipart(QString path, std::unique_ptr<QHttpMultiPart> form,
                                                  RequestOptions options)
{
    QNetworkRequest req(url(path));
    req.setRawHeader("Content-Type", "multipart/form-data; boundary=" + form->boundary());
    co_return co_await execute("POST", req, {}, nullptr, form.get(), std::move(options));
}

QCoro::Task<ApiResponse> ApiClient::sendStream(QByteArray verb, QString path, QIODevice *body,
                                               QByteArray contentType,
                                               QList<QPair<QByteArray, QByteArray>> headers,
                                               RequestOptions options)
{
    QNetworkRequest req(url(path));
    req.setRawHeader("Content-Type", contentType);
    for (const auto &[k, v] : headers)
        req.setRawHeader(k, v);
    co_return co_await execute(verb, req, {}, body, nullptr, std::move(options));
}

QCoro::Task<ApiResponse> ApiClient::execute(QByteArray verb, QNetworkRequest req, QByteArray body,
                                            QIODevice *device, QHttpMultiPart *form, RequestOptions options)
{
    // A frame dropped unresumed may outlive the client.
    ++m_pending;
    const auto uncount = qScopeGuard([client = QPointer<ApiClient>(this)] {
        if (client)
            --client->m_pending;
    });
    for (const auto &[name, value] : options.headers)
        req.setRawHeader(name, value);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (options.inPlace)
        req.setAttribute(QNetworkRequest::MaximumDownloadBufferSizeAttribute, kMostReserved);
    if (options.bearer && m_store) {
        const auto token = co_await m_store->readToken();
        if (token && !token->isEmpty())
            req.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
    req.setSslConfiguration(secureAdapter());

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (form)
        reply.reset(m_nam->sendCustomRequest(req, verb, form));
    else if (device)
        reply.reset(m_nam->sendCustomRequest(req, verb, device));
    else
        reply.reset(m_nam->sendCustomRequest(req, verb, body));

    const bool hasBody = form || device || !body.isEmpty();
    TransferWatch watch(reply.get(), hasBody, options,
                        limitsOf(options, m_timeouts, hasBody, form || device));
    BodyCollector received(reply.get());
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (watch.fired)
        throw ApiError(*watch.fired, 0, faultText(*watch.fired, true), true);
    if (status <= 0) {
        const ApiError::Kind kind = kindOf(reply->error());
        const bool timedOut = reply->error() == QNetworkReply::TimeoutError;
        throw ApiError(kind, 0, ApiError::textOf(reply->error()), timedOut);
    }
    ApiResponse r;
    r.status = status;
    r.headers = reply->rawHeaderPairs();
    if (status >= 300 && status < 400) {
        r.raw = QJsonDocument(QJsonObject{{QStringLiteral("error"), kRedirectRefused}})
                    .toJson(QJsonDocument::Compact);
        r.json = decodeBody(r.raw);
        co_return r;
    }
    r.raw = received.finish(r.rawStore);
    if (status >= 500)
        throw ApiError(ApiError::Kind::BadStatus, status, QStringLiteral("server xatosi (%1)").arg(status));
    // Qt sets an error for a 4xx as well; only a fault of the connection
    // (below 100, or a broken framing) means the body is not whole.
    if (const auto e = reply->error();
        (e > QNetworkReply::NoError && e < QNetworkReply::ProxyConnectionRefusedError) ||
        e == QNetworkReply::ProtocolFailure)
        throw ApiError(ApiError::Kind::Truncated, status, faultText(ApiError::Kind::Truncated, false));
    if (options.decodeJson)
        r.json = decodeBody(r.raw);
    co_return r;
}

QCoro::Task<> ApiClient::loadCaCerts(QString assetPath)
{
    QFile f(assetPath);
    setCaCertBytes(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    co_return;
}

void ApiClient::installHttpOverrides()
{
    {
        Trust &t = trust();
        const std::lock_guard lock(t.mutex);
        t.installed = true;
        if (t.conf)
            QSslConfiguration::setDefaultConfiguration(*t.conf);
    }
    // Every client asks secureAdapter() before its first connection and waits
    // for the trust there; building it ahead, off the UI thread, keeps the
    // first frame from waiting on the system roots.
    QThreadPool::globalInstance()->start([] { secureAdapter(); });
}

QSslConfiguration ApiClient::secureAdapter()
{
    Trust &t = trust();
    const std::lock_guard lock(t.mutex);
    if (!t.conf) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        auto cas = QSslConfiguration::systemCaCertificates();
        // A PEM that does not parse adds nothing; the system roots still apply.
        if (!t.bytes.isEmpty())
            cas += QSslCertificate::fromData(t.bytes, QSsl::Pem);
        conf.setCaCertificates(cas);
        t.conf = conf;
        // The default reaches every QNetworkAccessManager of the process.
        if (t.installed)
            QSslConfiguration::setDefaultConfiguration(conf);
    }
    return *t.conf;
}

QByteArray ApiClient::caCertBytes()
{
    Trust &t = trust();
    const std::lock_guard lock(t.mutex);
    return t.bytes;
}

void ApiClient::setCaCertBytes(QByteArray pem)
{
    Trust &t = trust();
    const std::lock_guard lock(t.mutex);
    t.bytes = std::move(pem);
    t.conf.reset();
}
