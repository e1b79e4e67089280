/*
 * Fetches one URL from an agent and turns the outcome into lines of text: status and body, or
 * lines that start with "XATO: ". get() first hands the address to refusedTarget(), which asks
 * privateHost() whether a key may go over plain http. It then runs the request under two timers,
 * one until the request is sent and one for the answer. Whichever way the reply ends, the
 * coroutine resumes on its finished signal and builds the lines from there, so the calling thread
 * needs a running event loop.
 */
#include "core/fiscal_client.h"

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
// Why a request got no usable answer, as a camel-case kind of failure.
QString faultKindText(QNetworkReply::NetworkError error)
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
    // A timer's abort() also ends with this error, but get() then reports the timer's own word
    // instead.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("cancel");
    default:
        return QStringLiteral("unknown");
    }
}

bool privateV4(quint32 a)
{
    return (a >> 24) == 10 || (a >> 24) == 127 || (a >> 20) == ((172u << 4) | 1u) ||
           (a >> 16) == ((192u << 8) | 168u) || (a >> 16) == ((169u << 8) | 254u);
}
} // namespace

QString FiscalClient::companyInfoUrl(const QString &base, const QString &stir)
{
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    QString b = base.trimmed();
    b.remove(trailingSlashes);
    return b + QStringLiteral("/company/info/") + stir.trimmed();
}

bool FiscalClient::privateHost(const QString &host)
{
    const QString h = host.toLower();
    if (h == QLatin1String("localhost") || h.endsWith(QLatin1String(".localhost")) ||
        h.endsWith(QLatin1String(".local")))
        return true;
    QHostAddress address;
    // No lookup is made: apart from the suffixes above, a dotted name counts as public even if it
    // resolves to a local address.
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

// The lines that refuse an address before anything is sent; none when it may be asked.
static std::optional<QStringList> refusedTarget(const QUrl &target, const QString &url, const QString &key)
{
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QStringList{QStringLiteral("XATO: Manzil noto'g'ri: ") + url};
    // The key would cross the network in the clear: only to this computer
    // or a private network.
    if (!key.isEmpty() && scheme == QLatin1String("http") && !FiscalClient::privateHost(target.host()))
        return QStringList{
            QStringLiteral("XATO: insecureConnection"),
            QStringLiteral("Maxfiy kalit shifrlanmagan http orqali faqat shu kompyuter yoki lokal tarmoqdagi "
                           "agentga yuboriladi. Manzilni https bilan kiriting.")};
    return std::nullopt;
}

// The reply's body as shown: JSON compacted, anything else as it came.
static QString bodyTextOf(QNetworkReply &reply)
{
    const QByteArray body = reply.readAll();
    const bool json =
        reply.header(QNetworkRequest::ContentTypeHeader).toString().contains(QLatin1String("json"));
    if (json) {
        QJsonParseError error{};
        // A body that claims to be JSON but does not parse falls through and is shown as it came.
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError)
            return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    return QString::fromUtf8(body);
}

QCoro::Task<QStringList> FiscalClient::get(QString url, QString key) const
{
    // Built before the co_await, because m_agentHost must not be read once the client may be gone.
    const QString unreachable =
        QStringLiteral("Manzilga ulanib bo'lmadi. Soliq agenti (") + m_agentHost +
        QStringLiteral(") aynan SHU kompyuterda ishlab turibdimi? Ilovani kassa mashinasida oching.");
    // Strict parsing makes a malformed address invalid instead of repairing it, so refusedTarget()
    // can turn it down.
    const QUrl target(url, QUrl::StrictMode);
    if (const std::optional<QStringList> refused = refusedTarget(target, url, key))
        co_return *refused;

    // The waits are the frame's own: the client object may be gone by now.
    const Timeouts timeouts = m_timeouts;
    QNetworkAccessManager network;
    // A redirect is reported as its own status, not followed, so the key is not passed on to a
    // host that refusedTarget() has not checked.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(target);
    if (!key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        network.get(request), [](QNetworkReply *r) { r->deleteLater(); });
    QString timedOut;
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QNetworkReply *raw = reply.get();
    // The word is set before abort(), which emits finished and can resume the coroutine at once.
    QObject::connect(&connectTimer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = QStringLiteral("connectionTimeout");
        raw->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = QStringLiteral("receiveTimeout");
        raw->abort();
    });
    // Connected once the request is out; from then on the answer has its own time.
    QObject::connect(raw, &QNetworkReply::requestSent, &connectTimer,
                     [&connectTimer, &receiveTimer, &timeouts] {
                         connectTimer.stop();
                         receiveTimer.start(timeouts.receive);
                     });
    // Each arriving piece restarts the wait, so the limit is on silence, not on the whole
    // download: with 10 s, pieces 8 s apart can go on for minutes.
    QObject::connect(raw, &QNetworkReply::readyRead, &receiveTimer, [&receiveTimer, &timeouts] {
        if (receiveTimer.isActive())
            receiveTimer.start(timeouts.receive);
    });
    connectTimer.start(timeouts.connect);
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // never end.
    if (!raw->isFinished())
        co_await qCoro(raw, &QNetworkReply::finished);
    connectTimer.stop();
    receiveTimer.stop();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString bodyText = bodyTextOf(*raw);
    const bool replied = status.isValid();
    const QNetworkReply::NetworkError error = raw->error();
    // Tested before the error, since Qt also sets an error for statuses such as 404; here that is
    // an answer, shown as "Status: 404" with its body.
    if (replied && timedOut.isEmpty())
        co_return QStringList{QStringLiteral("Status: ") + QString::number(status.toInt()),
                              QStringLiteral("---"), bodyText};
    // A timeout after the headers came still shows the status and what arrived of the body. With
    // no status, the second line is Qt's error text, left empty on a timeout because it would only
    // speak of a cancelled operation.
    if (!timedOut.isEmpty() || error != QNetworkReply::NoError) {
        const QString kind = timedOut.isEmpty() ? faultKindText(error) : timedOut;
        QStringList lines{QStringLiteral("XATO: ") + kind};
        if (replied)
            lines << QStringLiteral("Status: ") + QString::number(status.toInt()) << bodyText;
        else
            lines << (timedOut.isEmpty() ? raw->errorString() : QString()) << unreachable;
        co_return lines;
    }
    co_return QStringList{QStringLiteral("XATO: ") + raw->errorString()};
}
