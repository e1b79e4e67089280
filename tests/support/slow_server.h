#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>

// An HTTP server on loopback that misbehaves the ways the fake back office
// cannot, at the level of bytes:
// - Trickle: the status line and headers at once, then the body one byte
//   every `interval`, announcing far more than it will ever send;
// - NeverRead: connections are left unaccepted, so nothing is read and an
//   upload stalls once the socket buffers are full;
// - Cut: the headers announce `body` twice over, `body` follows, and the
//   connection closes.
class SlowServer : public QObject
{
public:
    enum class Mode { Trickle, NeverRead, Cut };

    explicit SlowServer(Mode mode, std::chrono::milliseconds interval = std::chrono::milliseconds(100));

    QString baseUrl() const;
    // Requests whose headers arrived (none in NeverRead mode).
    int requests() const { return m_requests; }
    // Body bytes written so far, over all connections.
    qint64 trickled() const { return m_trickled; }

    int status = 200;
    QByteArray contentType = "application/json";
    // Trickle: the body begins with this and goes on with blanks.
    QByteArray body = R"({"data":[)";

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        QByteArray head;
        bool answered = false;
        std::unique_ptr<QTimer> ticker;
        qint64 sent = 0;
    };

    void accept();
    void read(Connection &c);
    void answer(Connection &c);
    void tick(Connection &c);

    Mode m_mode;
    std::chrono::milliseconds m_interval;
    QTcpServer m_server;
    QList<std::shared_ptr<Connection>> m_connections;
    int m_requests = 0;
    qint64 m_trickled = 0;
};
