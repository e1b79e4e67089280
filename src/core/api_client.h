#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QSslConfiguration>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QHttpMultiPart;
class QIODevice;
class QNetworkAccessManager;
class SecureStore;

using QueryItems = QList<QPair<QString, QString>>;
// The buffer a body read in place lies in (RequestOptions::inPlace).
using BodyStore = QSharedPointer<char>;

// A reply of the back office with a status below 500.
struct ApiResponse
{
    int status = 0;
    QByteArray raw;
    // Set when the body was read in place: `raw` lies in it without owning
    // it, so keep the store as long as `raw` or a copy of it is read.
    BodyStore rawStore;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The body decoded from JSON; Undefined when it is absent or not JSON.
    QJsonValue json = QJsonValue(QJsonValue::Undefined);

    bool isJson() const { return !json.isUndefined(); }
    bool isObject() const { return json.isObject(); }
    QString text() const { return QString::fromUtf8(raw); }
    QByteArray header(const QByteArray &name) const;
};

// A reply's body as the client decodes it: an object, a list or a bare
// scalar ("ok", 5, true, null); Undefined when empty or not JSON.
QJsonValue decodeBody(const QByteArray &raw);

// A transport fault or a reply of 500 and above. Its message is the client's
// own, in Uzbek, fit to show after "Tarmoq xatosi: ".
class ApiError : public std::runtime_error
{
public:
    // Tls: the server's certificate was not accepted. Truncated: a reply
    // began (it has a status) and its connection ended before the body did.
    enum class Kind { Connect, Send, Receive, BadStatus, Cancelled, Tls, Truncated, Other };

    static inline const QString kTlsText = QStringLiteral(
        "Ulanish xavfsiz emas: server sertifikati tasdiqlanmadi. Kompyuterning sana va vaqtini tekshiring.");
    // What the user reads when the server, not the connection, failed: a
    // status of 500 and above, a page that is not the API's, a cut reply.
    static inline const QString kServerText = QStringLiteral("Server xatosi — keyinroq urinib ko'ring");

    ApiError(Kind kind, int status, const QString &message, bool timedOut = false);
    // The user's text for a transport fault of Qt's network layer.
    static QString textOf(int networkError);
    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    QString message() const { return m_message; }
    // A phase or the whole request ran out of time (a dropped connection is
    // a Receive fault too, but not a time-out).
    bool timedOut() const { return m_timedOut; }
    // The server answered, badly: a status of 500 and above or a cut reply.
    bool serverFault() const { return m_kind == Kind::BadStatus || m_kind == Kind::Truncated; }

private:
    Kind m_kind;
    int m_status;
    QString m_message;
    bool m_timedOut;
};

struct RequestOptions
{
    using ms = std::chrono::milliseconds;
    std::optional<ms> connectTimeout; // default: the client's
    std::optional<ms> sendTimeout;    // default: the client's
    std::optional<ms> receiveTimeout; // default: the client's
    // The whole request, however it trickles. Default: the client's, by kind
    // (a transfer gets longer), and never less than the phases' limits a
    // request lengthened.
    std::optional<ms> deadline;
    bool bearer = true;
    // Off: only the raw bytes are kept, so a large body can be parsed off the UI thread.
    bool decodeJson = true;
    // A body of a 200 reply that announces its length and comes uncompressed
    // (a catalogue of tens of megabytes) is read from the connection straight
    // into one buffer of that length and handed over in `rawStore`, without
    // a copy. Any other body is read as usual.
    bool inPlace = false;
    std::function<void(qint64 done, qint64 total)> onReceiveProgress;
    std::function<void(qint64 done, qint64 total)> onSendProgress;
    // Further request headers, set after the client's own.
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The one client of the back office: base URL, JSON content type, bearer token
// read afresh per request, separate connect, send and receive time-outs
// (each measures a phase without progress) and an overall deadline (a reply
// that trickles a byte now and then never runs out of the others). It follows
// no redirect: a 3xx reply could carry the token to another host or turn a
// POST into a GET, so it is delivered as a refusal whose body is
// {"error": kRedirectRefused}.
class ApiClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDeadline{60000};
    // Uploads, downloads and raw reads (a catalogue is tens of megabytes).
    static constexpr std::chrono::milliseconds kTransferDeadline{600000};

    struct Timeouts
    {
        std::chrono::milliseconds connect{15000};
        std::chrono::milliseconds receive{20000};
        // No byte of the body went out for this long.
        std::chrono::milliseconds send{30000};
        std::chrono::milliseconds deadline{kDeadline};
        std::chrono::milliseconds transferDeadline{kTransferDeadline};
    };

    // `store` may be null for clients that never send a token (update check).
    ApiClient(QString baseUrl, SecureStore *store, Timeouts timeouts, QObject *parent = nullptr);
    ApiClient(QString baseUrl, SecureStore *store, QObject *parent = nullptr)
        : ApiClient(std::move(baseUrl), store, Timeouts{}, parent)
    {
    }
    ~ApiClient() override;

    static inline const QString kRedirectRefused =
        QStringLiteral("Server so'rovni boshqa manzilga yo'naltirdi; xavfsizlik uchun so'rov bajarilmadi.");

    QCoro::Task<ApiResponse> get(QString path, QueryItems query = {});
    QCoro::Task<ApiResponse> post(QString path, QJsonValue data = QJsonValue(QJsonValue::Undefined));
    QCoro::Task<ApiResponse> put(QString path, QJsonValue data);
    QCoro::Task<ApiResponse> patch(QString path, QJsonValue data);
    QCoro::Task<ApiResponse> del(QString path);

    // Raw transport, with the same base URL, headers, token and status rule.
    QCoro::Task<ApiResponse> send(QByteArray verb, QString path, QueryItems query, QByteArray body,
                                  QByteArray contentType, RequestOptions options = {});
    // The multipart object is consumed.
    QCoro::Task<ApiResponse> sendMultipart(QString path, std::unique_ptr<QHttpMultiPart> form,
                                           RequestOptions options = {});
    // A streamed upload; the device must outlive the call.
    QCoro::Task<ApiResponse> sendStream(QByteArray verb, QString path, QIODevice *body,
                                        QByteArray contentType, QList<QPair<QByteArray, QByteArray>> headers,
                                        RequestOptions options = {});

    QUrl url(const QString &path, const QueryItems &query = {}) const;
    QString baseUrl() const { return m_baseUrl; }
    // Requests begun and not yet handed back to their callers. A finished
    // reply still counts until its caller has run: that resumes through a
    // queued call, and may send the next request.
    int pending() const { return m_pending; }

    // Certificate trust of the whole process: the system roots plus the
    // bundled PEM. Must run before any network use.
    static QCoro::Task<>
    loadCaCerts(QString assetPath = QStringLiteral(":/assets/certs/lets-encrypt-roots.pem"));
    static void installHttpOverrides();
    static QSslConfiguration secureAdapter();
    static QByteArray caCertBytes();
    static void setCaCertBytes(QByteArray pem);

private:
    QCoro::Task<ApiResponse> execute(QByteArray verb, QNetworkRequest request, QByteArray body,
                                     QIODevice *device, QHttpMultiPart *form, RequestOptions options);

    QString m_baseUrl;
    SecureStore *m_store;
    Timeouts m_timeouts;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    int m_pending = 0;
};

// Percent-encodes one path segment ("a/b c" -> "a%2Fb%20c").
QString pathSegment(const QString &id);
