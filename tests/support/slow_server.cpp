/*
 * Plays a faulty HTTP server one connection at a time: accept() sets up the state, read() gathers
 * bytes until the headers are complete, and answer() replies once, either cutting the body short
 * or starting a timer that drives tick().
 */
#include "slow_server.h"

SlowServer::SlowServer(Mode mode, std::chrono::milliseconds interval)
    : m_mode(mode)
    , m_interval(interval)
{
    // Port 0 lets the system pick a free one, which baseUrl() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    // The kernel still completes the handshake of a connection nobody
    // accepts and takes bytes into its buffer until that is full.
    if (mode == Mode::NeverRead)
        m_server.pauseAccepting();
    connect(&m_server, &QTcpServer::newConnection, this, &SlowServer::accept);
}

QString SlowServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void SlowServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        c->socket = socket;
        socket->setParent(this);
        m_connections.append(c);
        // A raw pointer is enough for the lambdas because m_connections keeps each Connection and
        // drops none while the server runs.
        Connection *raw = c.get();
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { read(*raw); });
        // Bytes may have come in before readyRead was connected, and no signal would follow for
        // them.
        read(*raw);
    }
}

void SlowServer::read(Connection &c)
{
    if (!c.socket)
        return;
    const QByteArray bytes = c.socket->readAll();
    if (c.answered)
        return; // the rest of a request body
    c.head += bytes;
    if (!c.head.contains("\r\n\r\n"))
        return;
    c.answered = true;
    ++m_requests;
    answer(c);
}

void SlowServer::answer(Connection &c)
{
    // Cut with the default 9-byte body announces 19; the extra 1 keeps even an empty body short.
    const qint64 announced = m_mode == Mode::Cut ? 2 * body.size() + 1 : qint64(1) << 20;
    c.socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType +
                    "\r\nContent-Length: " + QByteArray::number(announced) + "\r\n\r\n");
    if (m_mode == Mode::Cut) {
        c.socket->write(body);
        m_trickled += body.size();
        c.socket->disconnectFromHost(); // after what was written has gone
        return;
    }
    c.ticker = std::make_unique<QTimer>();
    Connection *raw = &c;
    connect(c.ticker.get(), &QTimer::timeout, this, [this, raw] { tick(*raw); });
    c.ticker->start(m_interval);
    tick(c);
}

void SlowServer::tick(Connection &c)
{
    if (!c.socket || c.socket->state() != QAbstractSocket::ConnectedState) {
        c.ticker->stop();
        return;
    }
    // With the default body, ticks 1 to 9 send its bytes and the tenth sends the first blank.
    const char next = c.sent < body.size() ? body.at(c.sent) : ' ';
    c.socket->write(&next, 1);
    ++c.sent;
    ++m_trickled;
}
