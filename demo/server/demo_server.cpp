/*
 * Answers the demo's REST requests from one organisation held in memory. The guard first asks
 * admit about the header block; a request let through reaches handleRequest, which copies it into
 * a DemoRequest, then dispatch, which finds the route, checks session and role and runs the
 * handler through the idempotency store. Both stages share m_router and the sessions in m_org.
 * Until listenLocal succeeds, setTimeouts has no guard to act on and baseUrl no real port.
 */
#include "demo_server.h"

#include "http_method.h"
#include "media.h"
#include "routes.h"
#include "size_guard.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>

DemoServer::DemoServer(std::unique_ptr<Organisation> org, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_org(std::move(org))
    , m_media(std::make_unique<MediaStore>())
{
    // The context is a local that is gone once the constructor ends, so a handler must not hold a
    // reference to c itself. The router, organisation and media store behind it live as long as
    // the server.
    const RouteContext c{m_router, *m_org, *m_media};
    addAuthRoutes(c);
    addProductRoutes(c);
    addSalesRoutes(c);
    addShiftRoutes(c);
    addIndicatorRoutes(c);
    addReportRoutes(c);
    addPartnerRoutes(c);
    addPartnerSheetRoutes(c);
    addStockRoutes(c);
    addSupplierOrderRoutes(c);
    addScanRoutes(c);
    addMoneyRoutes(c);
    addPeopleRoutes(c);
    addTaskRoutes(c);
    addDocListRoutes(c);
    addChatRoutes(c);
    addChatMediaRoutes(c);
    addMediaRoutes(c);
    addAssistantRoutes(c);
    addCallRoutes(c);
}

// Defined here because the header only forward-declares MediaStore, and unique_ptr needs the full
// type to delete it.
DemoServer::~DemoServer() = default;

quint16 DemoServer::listenLocal(quint16 port)
{
    // Loopback only: the demo holds made-up accounts with published passwords.
    auto *tcp = new SizeGuardServer(
        this,
        [this](const QByteArray &method, const QByteArray &target, const QByteArray &authorization) {
            return admit(method, target, authorization);
        },
        this);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return 0;
    }
    bind(tcp);
    m_guard = tcp;
    m_port = tcp->serverPort();
    return m_port;
}

QString DemoServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void DemoServer::setTimeouts(int headerMs, int bodyIdleMs, int bodyMs)
{
    if (m_guard)
        m_guard->setTimeouts(headerMs, bodyIdleMs, bodyMs);
}

SizeGuardServer::Verdict DemoServer::admit(const QByteArray &method, const QByteArray &target,
                                           const QByteArray &authorization)
{
    // The target may carry a query, which is cut off before matching: /a/b?x=1 is matched as /a/b.
    const qsizetype query = target.indexOf('?');
    const DemoRouter::Match match =
        m_router.match(method, pathSegments(query < 0 ? target : target.left(query)));
    // No route reads this body: the answer the dispatch would give, now.
    if (!match.route)
        return {match.pathKnown ? std::pair{405, QStringLiteral("Bu so'rov turi qo'llanmaydi")}
                                : std::pair{404, QStringLiteral("Topilmadi")},
                false};
    // The token starts after the seven characters of "Bearer ". The lookup counts as a use of the
    // session, since userForToken renews its idle time. The role is left to dispatch.
    const bool signedIn = authorization.startsWith("Bearer ") &&
                          m_org->userForToken(QString::fromLatin1(authorization.mid(7).trimmed()));
    if (signedIn || match.route->access == DemoRouter::Access::Public)
        return {std::nullopt, signedIn};
    return {std::pair{401, QStringLiteral("Avtorizatsiya kerak")}, false};
}

DemoReply DemoServer::dispatch(DemoRequest &request)
{
    const DemoRouter::Match match = m_router.match(request.method, request.segments);
    if (!match.route)
        return match.pathKnown ? DemoReply::error(405, QStringLiteral("Bu so'rov turi qo'llanmaydi"))
                               : DemoReply::error(404, QStringLiteral("Topilmadi"));
    request.params = match.params;
    if (match.route->access != DemoRouter::Access::Public) {
        const QByteArray auth = request.header("Authorization");
        const auto userId = auth.startsWith("Bearer ")
                                ? m_org->userForToken(QString::fromLatin1(auth.mid(7).trimmed()))
                                : std::nullopt;
        if (!userId)
            return DemoReply::error(401, QStringLiteral("Avtorizatsiya kerak"));
        // The role is read from the user's row on every signed request, so a changed role counts
        // from the next one. The user must be set before the store runs, which makes the id part
        // of its slot.
        request.user = {*userId, m_org->users.get(*userId).value(QStringLiteral("role")).toString()};
        m_org->markSeen(*userId);
        if (match.route->access == DemoRouter::Access::Admin && request.user.role != QLatin1String("OWNER") &&
            request.user.role != QLatin1String("ADMIN"))
            return DemoReply::error(403, QStringLiteral("Ruxsat yo'q"));
    }
    // A repeated write with the same key gets the first answer and changes nothing.
    return m_idempotent.run(request, m_org->now(), [&] {
        try {
            return match.route->handler(request);
        } catch (const Refusal &r) {
            // Exceptions become replies inside the lambda, so the store sees a plain status: a
            // refusal below 500 is kept for repeats, the 500 below is not.
            return DemoReply::error(r.status, r.text);
        } catch (...) {
            return DemoReply::error(500, QStringLiteral("Ichki xato"));
        }
    });
}

bool DemoServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    DemoRequest r;
    r.method = httpMethodName(request.method());
    // Still percent-encoded, so an escaped slash inside a segment does not yet look like a
    // separator.
    r.segments = pathSegments(request.url().path(QUrl::FullyEncoded).toUtf8());
    for (const auto &[k, v] : request.query().queryItems(QUrl::FullyDecoded))
        r.query.append({k, v});
    r.headers = request.headers();
    r.body = request.body();
    const DemoReply reply = dispatch(r);

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    // True even for an error reply: on false Qt would call missingHandler, which sends nothing.
    return true;
}

void DemoServer::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}
