/*
 * Runs an HTTP or HTTPS server on loopback whose answers a test scripts. handleRequest() records
 * each request, then takes its answer from a stored first answer, an exact route, a prefix route
 * or a 404, in that order. respond() writes that FakeReply, delays it, holds it open or closes the
 * connection instead. Routes, drops and counters share one key, the method and decoded path joined
 * by a space, so a test must spell a route the same way in each call.
 */
#include "fake_back_office.h"

#include "http_method.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + u' ' + path;
}
} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Header names compare without regard to case, and the first match wins. A missing header and
    // an empty one look the same here; hasHeader() tells them apart.
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &[k, v] : query)
        if (k == key)
            return v;
    return {};
}

FakeReply FakeReply::json(int status, const QJsonValue &value)
{
    FakeReply r;
    r.status = status;
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // QJsonDocument takes only an object or an array at its top, so a scalar is serialised
        // inside an array and the brackets are cut off: true becomes [true], six bytes, and mid(1,
        // 4) leaves true.
        const auto wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        r.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return r;
}

FakeReply FakeReply::text(int status, const QByteArray &body, const QByteArray &type)
{
    FakeReply r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

FakeReply FakeReply::empty(int status)
{
    FakeReply r;
    r.status = status;
    // respond() leaves out the Content-Type header when this is empty; the default would announce
    // JSON for a body that is not there.
    r.contentType.clear();
    return r;
}

FakeReply FakeReply::stall()
{
    FakeReply r;
    r.mode = Mode::Stall;
    return r;
}

FakeReply FakeReply::stallMidway(const QByteArray &body, qint64 announced)
{
    FakeReply r;
    r.mode = Mode::StallMidway;
    r.body = body;
    r.contentType = "application/octet-stream";
    // Becomes the Content-Length. With 100 announced and a body of 10 bytes, the client goes on
    // waiting for the other 90.
    r.announced = announced;
    return r;
}

FakeReply FakeReply::drop()
{
    FakeReply r;
    r.mode = Mode::Drop;
    return r;
}

FakeBackOffice::FakeBackOffice(bool tls, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_tls(tls)
{
    if (tls) {
        const QString dir = QStringLiteral(DORVEXA_TEST_CERTS);
        // Has to come before listen(), so that the port opens with TLS already set up.
        sslSetup(QSslCertificate(readFile(dir + QStringLiteral("/server.pem")), QSsl::Pem),
                 QSslKey(readFile(dir + QStringLiteral("/server.key")), QSsl::Rsa, QSsl::Pem));
    }
    // Port 0 lets the system pick a free port, so servers can run side by side; baseUrl() passes
    // on the number it chose.
    m_port = listen(QHostAddress::LocalHost, 0);
}

FakeBackOffice::~FakeBackOffice() = default;

QByteArray FakeBackOffice::testCaPem()
{
    return readFile(QStringLiteral(DORVEXA_TEST_CERTS) + QStringLiteral("/test-ca.pem"));
}

QString FakeBackOffice::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

void FakeBackOffice::on(const QByteArray &method, const QString &path, FakeReply reply)
{
    // A fixed reply becomes a handler that returns a copy each time, so handleRequest() deals with
    // one kind of route.
    on(method, path, Handler([reply](const RecordedRequest &) { return reply; }));
}

void FakeBackOffice::on(const QByteArray &method, const QString &path, Handler handler)
{
    // Registering the same method and path again replaces the earlier handler.
    m_routes.insert(routeKey(method, path), std::move(handler));
}

void FakeBackOffice::onPrefix(const QByteArray &method, const QString &prefix, Handler handler)
{
    m_prefixRoutes.append({routeKey(method, prefix), std::move(handler)});
}

void FakeBackOffice::clearRoutes()
{
    // Only the routes go. Recorded requests, counters, pending drops and stored first answers
    // stay.
    m_routes.clear();
    m_prefixRoutes.clear();
}

void FakeBackOffice::dropAfterRead(const QByteArray &method, const QString &path, int times)
{
    // Sets the number of drops still to come; it does not add to an earlier one.
    m_drops[routeKey(method, path)] = times;
}

int FakeBackOffice::handled(const QByteArray &method, const QString &path) const
{
    return m_handled.value(routeKey(method, path));
}

QList<RecordedRequest> FakeBackOffice::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> out;
    for (const auto &r : requests)
        if (r.method == method && r.path == path)
            out.append(r);
    return out;
}

int FakeBackOffice::count(const QByteArray &method, const QString &path) const
{
    return int(requestsTo(method, path).size());
}

bool FakeBackOffice::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest rec;
    rec.method = httpMethodName(request.method());
    rec.path = request.url().path(QUrl::FullyDecoded);
    rec.rawPathAndQuery = request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    for (const auto &[k, v] : request.query().queryItems(QUrl::FullyDecoded))
        rec.query.append({k, v});
    rec.headers = request.headers();
    rec.body = request.body();
    QJsonParseError err{};
    const auto doc = QJsonDocument::fromJson(rec.body, &err);
    // An empty or malformed body leaves json Undefined, while rec.body keeps the raw bytes.
    if (err.error == QJsonParseError::NoError)
        rec.json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // Recorded before an answer is chosen, so replayed, unmatched and dropped requests count here
    // too.
    requests.append(rec);

    const QString key = routeKey(rec.method, rec.path);
    const QByteArray idempotency = rec.header("Idempotency-Key");
    // An empty slot means no replay: honourKeys is off, the method is GET or the key is missing.
    // Otherwise the slot is route, newline, key, so the same key on another route is a separate
    // write.
    const QString answerSlot = honourKeys && rec.method != "GET" && !idempotency.isEmpty()
                                   ? key + u'\n' + QString::fromUtf8(idempotency)
                                   : QString();
    FakeReply reply;
    if (!answerSlot.isEmpty() && m_firstAnswers.contains(answerSlot)) {
        reply = m_firstAnswers.value(answerSlot);
    } else {
        // A copy, so the handler still exists if it replaces or clears its own route while it
        // runs. An unknown key gives an empty handler.
        Handler handler = m_routes.value(key);
        if (!handler) {
            // The loop runs to its end, so the matching prefix added last wins: with /a and then
            // /a/b, a request for /a/b/c goes to /a/b.
            for (const auto &[prefix, h] : m_prefixRoutes)
                if (key.startsWith(prefix))
                    handler = h;
        }
        reply =
            handler
                ? handler(rec)
                : FakeReply::json(404, QJsonObject{{QStringLiteral("error"), QStringLiteral("Not found")}});
        ++m_handled[key];
        // A 5xx, stalled or dropped answer is not kept, so a retry with the same key reaches the
        // route again; a 4xx is kept and replayed.
        if (!answerSlot.isEmpty() && reply.mode == FakeReply::Mode::Normal && reply.status < 500)
            m_firstAnswers.insert(answerSlot, reply);
    }
    // Comes after the handler has run and its answer is stored, so the client loses the reply to a
    // write that took effect, and a retry with the same key can still get it.
    if (int &drops = m_drops[key]; drops > 0) {
        --drops;
        socket->abort();
        return true;
    }
    respond(request, socket, reply);
    return true;
}

// Has nothing to do, since handleRequest() returns true on every path.
void FakeBackOffice::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}

void FakeBackOffice::respond(const QHttpServerRequest &request, QTcpSocket *socket, const FakeReply &reply)
{
    if (reply.mode == FakeReply::Mode::Drop) {
        socket->abort();
        return;
    }
    // Shared, because the responder must outlive this call, either in m_held or inside the delayed
    // lambda.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    if (reply.mode == FakeReply::Mode::Stall) {
        m_held.append(responder);
        return;
    }
    // Goes on to send the partial body, but keeps the responder after that.
    if (reply.mode == FakeReply::Mode::StallMidway)
        m_held.append(responder);
    auto send = [responder, reply] {
        responder->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        if (!reply.contentType.isEmpty())
            responder->writeHeader("Content-Type", reply.contentType);
        for (const auto &[k, v] : reply.headers)
            responder->writeHeader(k, v);
        responder->writeHeader(
            "Content-Length", QByteArray::number(reply.announced >= 0 ? reply.announced : reply.body.size()));
        responder->writeBody(reply.body);
    };
    if (reply.delayMs > 0) {
        ++m_heldBack;
        // With `this` as context, the timer does not fire once the server is destroyed.
        QTimer::singleShot(reply.delayMs, this, [this, send] {
            --m_heldBack;
            send();
        });
    } else
        send();
}
