#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <memory>

// A request as the fake back office received it.
struct RecordedRequest
{
    QByteArray method;
    QString path;                         // decoded
    QList<QPair<QString, QString>> query; // decoded, in order
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonValue json = QJsonValue(QJsonValue::Undefined);

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QString queryValue(const QString &key) const;
    QByteArray rawPathAndQuery; // as sent on the wire
};

struct FakeReply
{
    enum class Mode { Normal, Stall, Drop, StallMidway };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    Mode mode = Mode::Normal;
    int delayMs = 0;

    static FakeReply json(int status, const QJsonValue &value);
    static FakeReply json(const QJsonValue &value) { return json(200, value); }
    static FakeReply text(int status, const QByteArray &body, const QByteArray &type = "text/plain");
    static FakeReply empty(int status);
    // Accepts the request and never answers.
    static FakeReply stall();
    // Closes the connection without an answer.
    static FakeReply drop();
    // Announces `announced` bytes, sends `body` and then nothing more.
    static FakeReply stallMidway(const QByteArray &body, qint64 announced);
    qint64 announced = -1;
};
// Table-driven tests carry replies in their rows.
Q_DECLARE_METATYPE(FakeReply)

// The back office on loopback: scripted routes and a record of every request.
class FakeBackOffice : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    explicit FakeBackOffice(bool tls = false, QObject *parent = nullptr);
    ~FakeBackOffice() override;

    QString baseUrl() const;
    quint16 port() const { return m_port; }

    void on(const QByteArray &method, const QString &path, FakeReply reply);
    void on(const QByteArray &method, const QString &path, Handler handler);
    // Routes whose path starts with `prefix`; the exact routes win.
    void onPrefix(const QByteArray &method, const QString &prefix, Handler handler);
    void clearRoutes();

    // The next `times` requests to this route are read and acted on, and then
    // the connection closes without an answer: a reply lost on its way back.
    void dropAfterRead(const QByteArray &method, const QString &path, int times = 1);
    // On: a write repeated with the same Idempotency-Key gets its first answer
    // and the route does not act again, as a real back office does.
    bool honourKeys = false;
    // How often the route acted on a request (a replayed write does not count).
    int handled(const QByteArray &method, const QString &path) const;

    QList<RecordedRequest> requests;
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    RecordedRequest last() const { return requests.isEmpty() ? RecordedRequest{} : requests.last(); }
    // Answers delayed by `delayMs` and not written yet (stalled ones are never written).
    int heldBack() const { return m_heldBack; }

    // The PEM of the CA that signed the HTTPS server's certificate.
    static QByteArray testCaPem();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void respond(const QHttpServerRequest &request, QTcpSocket *socket, const FakeReply &reply);

    bool m_tls;
    quint16 m_port = 0;
    QHash<QString, Handler> m_routes;
    QList<QPair<QString, Handler>> m_prefixRoutes;
    QList<std::shared_ptr<void>> m_held;
    QHash<QString, int> m_drops;
    QHash<QString, int> m_handled;
    QHash<QString, FakeReply> m_firstAnswers; // by route and key
    int m_heldBack = 0;
};
