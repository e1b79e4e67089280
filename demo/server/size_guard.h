#pragma once

#include <QTcpServer>

// Accepts connections for the demo back office and holds its size limits
// before the HTTP layer buffers a body: a request announcing more than
// kJsonLimit (kUploadLimit for multipart and octet-stream uploads), or sent
// without a length, is answered 413 (411) with an Uzbek error and the
// connection is closed. Every request on a kept-alive connection is checked.
class SizeGuardServer : public QTcpServer
{
public:
    static constexpr qint64 kJsonLimit = 1024 * 1024;
    static constexpr qint64 kUploadLimit = 20 * 1024 * 1024;

    // `httpLayer` is the object whose handlers are cut off from a refused connection.
    explicit SizeGuardServer(QObject *httpLayer, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QObject *m_httpLayer;
};
