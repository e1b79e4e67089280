#pragma once

#include <QTcpServer>
#include <functional>
#include <optional>
#include <utility>

// Accepts connections for the demo back office and holds its limits before
// the HTTP layer buffers a body, so that nobody who is not signed in can
// hold or fill the server:
// - a request is judged on its header block, before any body byte is read:
//   the admission answers a request with a body for an unknown route, or for
//   a signed route without a live session, at once (404/405, 401); a body
//   over its limit (kJsonLimit, kUploadLimit for multipart and octet-stream
//   uploads, kPublicLimit for anyone not signed in) is answered 413, one
//   sent without a length 411; every request on a kept-alive connection is
//   judged;
// - a header block must be in within kHeaderTimeoutMs however its bytes
//   trickle; a body must be in within kBodyTimeoutMs (kHeaderTimeoutMs from
//   someone not signed in) and may not stall for kBodyIdleMs; else 408;
// - after a refusal the body is read and dropped, so the client gets to read
//   the answer, but only up to kDrainLimit bytes and kHeaderTimeoutMs; then
//   the connection is closed.
class SizeGuardServer : public QTcpServer
{
public:
    static constexpr qint64 kJsonLimit = 1024 * 1024;
    static constexpr qint64 kUploadLimit = 20 * 1024 * 1024;
    static constexpr qint64 kPublicLimit = 64 * 1024;
    static constexpr qint64 kDrainLimit = kUploadLimit + kJsonLimit;
    static constexpr int kHeaderTimeoutMs = 10 * 1000;
    static constexpr int kBodyIdleMs = 30 * 1000;
    static constexpr int kBodyTimeoutMs = 60 * 1000;

    // The admission's word on a request, from its request line and
    // Authorization header: an answer to give before its body, or whether
    // it comes from someone signed in (who gets the full limits).
    struct Verdict
    {
        std::optional<std::pair<int, QString>> refusal;
        bool signedIn = false;
    };
    using Admission = std::function<Verdict(const QByteArray &method, const QByteArray &target,
                                            const QByteArray &authorization)>;

    // `httpLayer` is the object whose handlers are cut off from a refused
    // connection. Without an admission every request has the full limits.
    explicit SizeGuardServer(QObject *httpLayer, Admission admit = {}, QObject *parent = nullptr);

    // For connections accepted from now on.
    void setTimeouts(int headerMs, int bodyIdleMs, int bodyMs = kBodyTimeoutMs);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QObject *m_httpLayer;
    Admission m_admit;
    int m_headerMs = kHeaderTimeoutMs;
    int m_bodyIdleMs = kBodyIdleMs;
    int m_bodyMs = kBodyTimeoutMs;
};
