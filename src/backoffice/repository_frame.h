#pragma once

#include "backoffice/reply.h"

#include <QCoroTask>

class AppContext;
class QHttpMultiPart;
class QIODevice;

// What every endpoint family of the repository shares: one way to send a
// request and classify its reply, and the raw transport for uploads,
// downloads and requests with their own time-outs. Holds no state between
// calls; the client is read from the container on each call.
class RepositoryFrame
{
public:
    explicit RepositoryFrame(AppContext &ctx);
    virtual ~RepositoryFrame() = default;

    QCoro::Task<Reply> call(QByteArray verb, QString path, QueryItems query = {},
                            QJsonValue body = QJsonValue(QJsonValue::Undefined), RequestOptions options = {});
    QCoro::Task<Reply> get(QString path, QueryItems query = {}) { return call("GET", path, query); }
    QCoro::Task<Reply> post(QString path, QJsonValue body = QJsonValue(QJsonValue::Undefined))
    {
        return call("POST", path, {}, body);
    }
    QCoro::Task<Reply> put(QString path, QJsonValue body) { return call("PUT", path, {}, body); }
    QCoro::Task<Reply> patch(QString path, QJsonValue body) { return call("PATCH", path, {}, body); }
    QCoro::Task<Reply> del(QString path) { return call("DELETE", path); }

    // Raw transport.
    QCoro::Task<Reply> uploadMultipart(QString path, std::unique_ptr<QHttpMultiPart> form,
                                       RequestOptions options = {});
    // The reply is kept as raw bytes.
    QCoro::Task<Reply> download(QString path, QueryItems query = {}, RequestOptions options = {});
    // application/octet-stream with a content-length header; `body` must outlive the call.
    QCoro::Task<Reply> uploadStream(QString path, QIODevice *body, qint64 size, RequestOptions options = {});

    // A write in one line: send, then judge the reply by the rule.
    QCoro::Task<WriteResult> write(QByteArray verb, QString path, QJsonValue body, WriteRule rule);

    AppContext &context() { return m_ctx; }

    // The AI requests wait longer than the client's defaults: send 60 s, receive 120 s.
    static RequestOptions aiOptions();

    // "/api/" + parts; ids go through seg().
    static QString seg(const QString &id) { return pathSegment(id); }

private:
    AppContext &m_ctx;
};
