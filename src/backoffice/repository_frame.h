#pragma once

#include "backoffice/action_key.h"
#include "backoffice/ordered_json.h"
#include "backoffice/reply.h"

#include <QCoroTask>

class AppContext;
class QHttpMultiPart;
class QIODevice;

// What every endpoint family of the repository shares: one way to send a
// request and classify its reply, and the raw transport for uploads,
// downloads and requests with their own time-outs. Holds no state between
// calls; the client is read from the container on each call.
//
// Every POST, PUT, PATCH and DELETE carries the Idempotency-Key of the user
// action it belongs to: the write helpers take an ActionKey, and call()
// refuses a write that comes without the header. Bodies are OrderedJson, so
// they go out with their fields in the order each operation lists them.
class RepositoryFrame
{
public:
    explicit RepositoryFrame(AppContext &ctx);
    virtual ~RepositoryFrame() = default;

    // An undefined body sends none.
    QCoro::Task<Reply> call(QByteArray verb, QString path, QueryItems query = {}, OrderedJson body = {},
                            RequestOptions options = {});
    // A write in one line: send, then judge the reply by the rule.
    QCoro::Task<WriteResult> write(QByteArray verb, QString path, OrderedJson body, WriteRule rule,
                                   ActionKey key);

    // One helper per verb, so no operation spells a verb. They are plain
    // functions, not coroutines: GCC 12 destroys some temporaries of a
    // co_await expression twice (a verb literal turned into a QByteArray
    // among them), and here the verb is made outside any co_await. The same
    // rule holds for every coroutine of the tree: a temporary with a
    // destructor or a capturing lambda needed by a co_await goes into a
    // local first.
    QCoro::Task<Reply> get(QString path, QueryItems query = {}, RequestOptions options = {});
    QCoro::Task<Reply> post(QString path, OrderedJson body, ActionKey key, RequestOptions options = {});
    QCoro::Task<Reply> put(QString path, OrderedJson body, ActionKey key);
    QCoro::Task<Reply> patch(QString path, OrderedJson body, ActionKey key);
    QCoro::Task<Reply> del(QString path, ActionKey key);
    // Writes judged by their rule.
    QCoro::Task<WriteResult> post(QString path, OrderedJson body, WriteRule rule, ActionKey key);
    QCoro::Task<WriteResult> post(QString path, WriteRule rule, ActionKey key); // no body
    QCoro::Task<WriteResult> put(QString path, OrderedJson body, WriteRule rule, ActionKey key);
    QCoro::Task<WriteResult> patch(QString path, OrderedJson body, WriteRule rule, ActionKey key);
    QCoro::Task<WriteResult> del(QString path, WriteRule rule, ActionKey key);

    // Raw transport.
    QCoro::Task<Reply> uploadMultipart(QString path, std::unique_ptr<QHttpMultiPart> form, ActionKey key,
                                       RequestOptions options = {});
    // The reply is kept as raw bytes.
    QCoro::Task<Reply> download(QString path, QueryItems query = {}, RequestOptions options = {});
    // application/octet-stream with a content-length header; `body` must outlive the call.
    QCoro::Task<Reply> uploadStream(QString path, QIODevice *body, qint64 size, ActionKey key,
                                    RequestOptions options = {});

    // The options with the action's key among their headers.
    static RequestOptions keyed(RequestOptions options, const ActionKey &key);

    AppContext &context() { return m_ctx; }

    // The AI requests wait longer than the client's defaults: send 60 s, receive 120 s.
    static RequestOptions aiOptions();

    // "/api/" + parts; ids go through seg().
    static QString seg(const QString &id) { return pathSegment(id); }

private:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QCoro::Task<Reply> stream(QByteArray verb, QString path, QIODevice *body, QByteArray type,
                              Headers headers, RequestOptions options);

    AppContext &m_ctx;
};
