#pragma once

#include "idempotency.h"
#include "organisation.h"
#include "router.h"
#include "size_guard.h"

#include <QAbstractHttpServer>
#include <memory>

class MediaStore;

// The demo back office: one organisation in memory behind the REST paths the
// app uses, on loopback only.
class DemoServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    // Takes a loaded organisation; every route family is registered here.
    explicit DemoServer(std::unique_ptr<Organisation> org, QObject *parent = nullptr);
    ~DemoServer() override;

    // Listens on 127.0.0.1; 0 picks a free port. Returns the port, 0 on failure.
    quint16 listenLocal(quint16 port = 0);
    QString baseUrl() const;
    // The header, body stall and whole body time-outs of connections
    // accepted from now on (shorter in tests).
    void setTimeouts(int headerMs, int bodyIdleMs, int bodyMs = SizeGuardServer::kBodyTimeoutMs);

    Organisation &organisation() { return *m_org; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    DemoReply dispatch(DemoRequest &request);
    // Judged on a request's header block, before its body is read: no body
    // for an unknown route, nor for a signed one without a live session.
    SizeGuardServer::Verdict admit(const QByteArray &method, const QByteArray &target,
                                   const QByteArray &authorization);

    std::unique_ptr<Organisation> m_org;
    std::unique_ptr<MediaStore> m_media;
    DemoRouter m_router;
    quint16 m_port = 0;
    SizeGuardServer *m_guard = nullptr;
    IdempotencyStore m_idempotent;
};
