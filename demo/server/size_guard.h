#pragma once

#include <QTcpServer>
#include <functional>
#include <optional>
#include <utility>

// Accepts connections for the demo back office and holds its size limits
// before the HTTP layer buffers a body: a request announcing more than
// kJsonLimit (kUploadLimit for multipart and octet-stream uploads), or sent
// without a length, is answered 413 (411) with an Uzbek error and the
// connection is closed. Every request on a kept-alive connection is checked.
// A request whose header block is not in within kHeaderTimeoutMs, or whose
// body stops arriving for kBodyIdleMs, is answered 408 and closed, so slow
// senders cannot hold connections open; a request with a body that the
// admission refuses (no valid sign-in) is answered before its body is read.
class SizeGuardServer : public QTcpServer
{
public:
    static constexpr qint64 kJsonLimit = 1024 * 1024;
    static constexpr qint64 kUploadLimit = 20 * 1024 * 1024;
    static constexpr int kHeaderTimeoutMs = 10 * 1000;
    static constexpr int kBodyIdleMs = 30 * 1000;

    // The status and error text to answer instead, or none to let it through.
    using Admission = std::function<std::optional<std::pair<int, QString>>(
        const QByteArray &method, const QByteArray &target, const QByteArray &authorization)>;

    // `httpLayer` is the object whose handlers are cut off from a refused connection.
    explicit SizeGuardServer(QObject *httpLayer, Admission admit = {}, QObject *parent = nullptr);

    // For connections accepted from now on.
    void setTimeouts(int headerMs, int bodyIdleMs);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QObject *m_httpLayer;
    Admission m_admit;
    int m_headerMs = kHeaderTimeoutMs;
    int m_bodyIdleMs = kBodyIdleMs;
};
