#include "backoffice/repository_frame.h"

#include "core/app_context.h"

#include <QHttpMultiPart>
#include <QIODevice>
#include <QJsonDocument>

namespace {
QByteArray encode(const QJsonValue &body)
{
    if (body.isObject())
        return QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    if (body.isArray())
        return QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    return {};
}
} // namespace

RepositoryFrame::RepositoryFrame(AppContext &ctx)
    : m_ctx(ctx)
{
}

RequestOptions RepositoryFrame::aiOptions()
{
    using namespace std::chrono_literals;
    RequestOptions o;
    o.sendTimeout = 60s;
    o.receiveTimeout = 120s;
    return o;
}

QCoro::Task<Reply> RepositoryFrame::call(QByteArray verb, QString path, QueryItems query, QJsonValue body,
                                         RequestOptions options)
{
    try {
        const ApiResponse r = co_await m_ctx.apiClient().send(verb, path, query, encode(body), {}, options);
        co_return Reply::of(r);
    } catch (const ApiError &e) {
        co_return Reply::of(e);
    } catch (const std::exception &) {
        // A token that cannot be read from the store fails the request.
        co_return Reply::of(ApiError(ApiError::Kind::Other, 0, QStringLiteral("request failed")));
    }
}

QCoro::Task<Reply> RepositoryFrame::uploadMultipart(QString path, std::unique_ptr<QHttpMultiPart> form,
                                                    RequestOptions options)
{
    try {
        co_return Reply::of(co_await m_ctx.apiClient().sendMultipart(path, std::move(form), options));
    } catch (const ApiError &e) {
        co_return Reply::of(e);
    } catch (const std::exception &) {
        co_return Reply::of(ApiError(ApiError::Kind::Other, 0, QStringLiteral("request failed")));
    }
}

QCoro::Task<Reply> RepositoryFrame::download(QString path, QueryItems query, RequestOptions options)
{
    const QByteArray verb("GET");
    co_return co_await call(verb, path, query, QJsonValue(QJsonValue::Undefined), std::move(options));
}

QCoro::Task<Reply> RepositoryFrame::uploadStream(QString path, QIODevice *body, qint64 size,
                                                 RequestOptions options)
{
    try {
        // Locals, not literals, in the co_await expression: GCC 12 mis-compiles arrays there.
        const QByteArray verb("POST");
        const QByteArray type("application/octet-stream");
        QList<QPair<QByteArray, QByteArray>> headers{{QByteArray("content-length"), QByteArray::number(size)}};
        co_return Reply::of(co_await m_ctx.apiClient().sendStream(verb, path, body, type, headers, options));
    } catch (const ApiError &e) {
        co_return Reply::of(e);
    } catch (const std::exception &) {
        co_return Reply::of(ApiError(ApiError::Kind::Other, 0, QStringLiteral("request failed")));
    }
}

QCoro::Task<WriteResult> RepositoryFrame::write(QByteArray verb, QString path, QJsonValue body, WriteRule rule)
{
    const Reply r = co_await call(verb, path, {}, body);
    co_return judgeWrite(r, rule);
}
