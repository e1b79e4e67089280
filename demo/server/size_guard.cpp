#include "size_guard.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <limits>

namespace {

constexpr qsizetype kHeaderLimit = 64 * 1024;

// Follows the byte stream of one connection without consuming it: the header
// block of each request, then as many body bytes as it announced.
class StreamWatch : public QObject
{
public:
    StreamWatch(QTcpSocket *socket, QObject *httpLayer, SizeGuardServer::Admission admit, int headerMs,
                int bodyIdleMs, int bodyMs)
        : QObject(socket)
        , m_socket(socket)
        , m_httpLayer(httpLayer)
        , m_admit(std::move(admit))
        , m_headerMs(headerMs)
        , m_bodyIdleMs(bodyIdleMs)
        , m_bodyMs(bodyMs)
    {
        // Connected before the HTTP layer sees the socket, so this runs first
        // on every arrival, while the bytes are still in the socket's buffer.
        connect(socket, &QTcpSocket::readyRead, this, &StreamWatch::inspect);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &StreamWatch::timedOut);
        m_timer.start(m_headerMs);
        // The wait for the next header starts once the last answer is out.
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            if (!m_refused && m_head.isEmpty() && m_bodyLeft == 0)
                m_timer.start(m_headerMs);
        });
    }

private:
    void inspect()
    {
        // A refused body has its one deadline, set at the refusal.
        if (m_refused) {
            discard();
            return;
        }
        bool completed = false;
        const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
        qsizetype at = 0;
        while (at < fresh.size()) {
            if (m_bodyLeft > 0) {
                const qsizetype take = qMin<qint64>(m_bodyLeft, fresh.size() - at);
                m_bodyLeft -= take;
                at += take;
                completed = m_bodyLeft == 0;
                continue;
            }
            const qsizetype end = (m_head + fresh.mid(at)).indexOf("\r\n\r\n");
            if (end < 0) {
                m_head += fresh.mid(at);
                if (m_head.size() > kHeaderLimit)
                    refuse(431, QStringLiteral("So'rov sarlavhalari juda katta"), 0);
                else if (completed)
                    m_timer.start(m_headerMs); // the next request's header has its own time
                return;
            }
            const qsizetype used = end + 4 - m_head.size();
            m_head += fresh.mid(at, used);
            at += used;
            m_bodyStart = at;
            if (!judge(m_head))
                return;
            m_head.clear();
            completed = m_bodyLeft == 0;
        }
        // A body is given time while it keeps coming, up to its deadline; a
        // header only once.
        if (m_bodyLeft > 0)
            m_timer.start(int(qBound(qint64(0), m_bodyDeadline.remainingTime(), qint64(m_bodyIdleMs))));
        else if (completed)
            m_timer.start(m_headerMs);
    }

    void timedOut()
    {
        if (m_refused) {
            m_socket->abort();
            return;
        }
        // Nothing of a next request yet: a quiet close of a kept-alive connection.
        if (m_head.isEmpty() && m_bodyLeft == 0) {
            QObject::disconnect(m_socket, nullptr, m_httpLayer, nullptr);
            m_socket->abort();
            return;
        }
        refuse(408, QStringLiteral("So'rov vaqti tugadi"), 0);
    }

    // False when the request was refused.
    bool judge(const QByteArray &head)
    {
        qint64 length = 0;
        bool chunked = false;
        bool upload = false;
        QByteArray authorization;
        const QList<QByteArray> lines = head.split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed().toLower();
            if (name == "authorization") {
                authorization = line.mid(colon + 1).trimmed();
            } else if (name == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                if (!ok || length < 0)
                    length = std::numeric_limits<qint64>::max();
            } else if (name == "transfer-encoding") {
                chunked = value.contains("chunked");
            } else if (name == "content-type") {
                upload = value.startsWith("multipart/") || value.startsWith("application/octet-stream");
            }
        }
        if (chunked) {
            refuse(411, QStringLiteral("So'rov hajmi ko'rsatilmagan"), 0);
            return false;
        }
        // Invoice photos and the assistant's photos travel as Base64 inside
        // JSON: they get an upload's room.
        const QList<QByteArray> requestLine =
            lines.isEmpty() ? QList<QByteArray>() : lines.first().split(' ');
        if (requestLine.size() > 1 && requestLine.at(1).startsWith("/api/assistant"))
            upload = true;
        // Whoever may not send it is answered before the body is read; the
        // admission also tells who gets the full limits.
        bool signedIn = !m_admit;
        if (length > 0 && m_admit) {
            const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
            const SizeGuardServer::Verdict verdict = m_admit(start.value(0), start.value(1), authorization);
            if (verdict.refusal) {
                refuse(verdict.refusal->first, verdict.refusal->second, length);
                return false;
            }
            signedIn = verdict.signedIn;
        }
        const qint64 limit = !signedIn ? SizeGuardServer::kPublicLimit
                             : upload  ? SizeGuardServer::kUploadLimit
                                       : SizeGuardServer::kJsonLimit;
        if (length > limit) {
            // The body is read and dropped, so the client gets to read the answer.
            refuse(413,
                   !signedIn ? QStringLiteral("So'rov juda katta (ko'pi bilan 64 KB)")
                   : upload  ? QStringLiteral("Fayl juda katta (ko'pi bilan 20 MB)")
                             : QStringLiteral("So'rov juda katta (ko'pi bilan 1 MB)"),
                   length);
            return false;
        }
        // A small body from someone not signed in has a header's time.
        m_bodyDeadline = QDeadlineTimer(signedIn ? m_bodyMs : m_headerMs);
        m_bodyLeft = length;
        return true;
    }

    void refuse(int status, const QString &text, qint64 drain)
    {
        m_refused = true;
        // Only peeked so far: what precedes the body in the buffer is read and
        // dropped too, and must not count as body, or the socket closes while
        // the client is still sending and it never reads the answer. Past
        // the drain's bytes or time the connection is closed all the same.
        m_drainLeft = drain > 0 ? qMin(drain, SizeGuardServer::kDrainLimit) + m_bodyStart : 0;
        m_timer.start(m_headerMs);
        // The HTTP layer never sees this request or anything after it.
        QObject::disconnect(m_socket, nullptr, m_httpLayer, nullptr);
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("error"), text}}).toJson(QJsonDocument::Compact);
        const QByteArray reason = status == 413   ? "Payload Too Large"
                                  : status == 411 ? "Length Required"
                                  : status == 408 ? "Request Timeout"
                                  : status == 401 ? "Unauthorized"
                                  : status == 404 ? "Not Found"
                                  : status == 405 ? "Method Not Allowed"
                                  : status == 431 ? "Request Header Fields Too Large"
                                                  : "Refused";
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                        "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
        discard();
    }

    // Drops what arrives, a chunk at a time, and closes once the refused
    // body is through.
    void discard()
    {
        while (m_socket->bytesAvailable() > 0) {
            const qint64 skipped = m_socket->skip(m_socket->bytesAvailable());
            if (skipped <= 0)
                break;
            m_drainLeft -= skipped;
        }
        if (m_drainLeft <= 0 && m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->disconnectFromHost();
    }

    QTcpSocket *m_socket;
    QObject *m_httpLayer;
    SizeGuardServer::Admission m_admit;
    int m_headerMs;
    int m_bodyIdleMs;
    int m_bodyMs;
    QTimer m_timer;
    QDeadlineTimer m_bodyDeadline;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_drainLeft = 0;
    qsizetype m_bodyStart = 0;
    bool m_refused = false;
};

} // namespace

SizeGuardServer::SizeGuardServer(QObject *httpLayer, Admission admit, QObject *parent)
    : QTcpServer(parent)
    , m_httpLayer(httpLayer)
    , m_admit(std::move(admit))
{
}

void SizeGuardServer::setTimeouts(int headerMs, int bodyIdleMs, int bodyMs)
{
    m_headerMs = headerMs;
    m_bodyIdleMs = bodyIdleMs;
    m_bodyMs = bodyMs;
}

void SizeGuardServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    new StreamWatch(socket, m_httpLayer, m_admit, m_headerMs, m_bodyIdleMs, m_bodyMs);
    addPendingConnection(socket);
}
