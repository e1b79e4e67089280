/*
 * Carries the requests of the endpoint families to the API client and brings the outcome back as a
 * Reply, or as a WriteResult when a WriteRule is given. The JSON verbs meet in call(), which
 * refuses a write without a key; multipart and streamed uploads reach the client by their own
 * paths. On these paths an ApiError or a standard exception from the client becomes a failed
 * Reply, so callers look at the result instead of catching.
 */
#include "backoffice/repository_frame.h"

#include "backoffice/upload_files.h"
#include "core/app_context.h"

#include <QHttpMultiPart>
#include <QIODevice>

namespace {
// Header names are compared without regard to case, as HTTP treats them. An empty value does not
// count: keyed() appends the header whatever the key holds, so the presence of the name alone
// proves nothing.
bool carriesKey(const RequestOptions &options)
{
    for (const auto &[name, value] : options.headers)
        if (name.compare(ActionKey::kHeader, Qt::CaseInsensitive) == 0 && !value.isEmpty())
            return true;
    return false;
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

// Works on its own copy of the options, so the caller's are unchanged. The header is appended, not
// replaced, so options passed in should not already carry one.
RequestOptions RepositoryFrame::keyed(RequestOptions options, const ActionKey &key)
{
    options.headers.append({QByteArray(ActionKey::kHeader), key.value()});
    return options;
}

// Takes its arguments by value: get() and the other wrappers return this task at once, and their
// own parameters are gone while the request is still running. A refused write comes back as a
// failed reply with status 0, the same shape as a transport fault, so callers need no separate
// branch for it.
QCoro::Task<Reply> RepositoryFrame::call(QByteArray verb, QString path, QueryItems query, OrderedJson body,
                                         RequestOptions options)
{
    // A write without its action's key could be applied twice; it is not sent.
    if (verb != "GET" && !carriesKey(options))
        co_return Reply::of(
            ApiError(ApiError::Kind::Other, 0, QStringLiteral("write without Idempotency-Key")));
    try {
        const QByteArray bytes = body.toJson();
        const ApiResponse r = co_await m_ctx.apiClient().send(verb, path, query, bytes, {}, options);
        co_return Reply::of(r);
    } catch (const ApiError &e) {
        // Passing the error on whole keeps its kind and status, which the write rules look at: a
        // 503, for example, can have its own text.
        co_return Reply::of(e);
    } catch (const std::exception &) {
        // A token that cannot be read from the store fails the request.
        co_return Reply::of(ApiError(ApiError::Kind::Other, 0, QStringLiteral("request failed")));
    }
}

QCoro::Task<Reply> RepositoryFrame::get(QString path, QueryItems query, RequestOptions options)
{
    return call(QByteArrayLiteral("GET"), std::move(path), std::move(query), OrderedJson(),
                std::move(options));
}

// The overloads differ in what comes back: without a WriteRule the caller gets the Reply and
// judges it, as the assistant endpoints do; with one, write() judges it and gives a WriteResult.
QCoro::Task<Reply> RepositoryFrame::post(QString path, OrderedJson body, ActionKey key,
                                         RequestOptions options)
{
    return call(QByteArrayLiteral("POST"), std::move(path), {}, std::move(body),
                keyed(std::move(options), key));
}

QCoro::Task<Reply> RepositoryFrame::put(QString path, OrderedJson body, ActionKey key)
{
    return call(QByteArrayLiteral("PUT"), std::move(path), {}, std::move(body), keyed({}, key));
}

QCoro::Task<Reply> RepositoryFrame::patch(QString path, OrderedJson body, ActionKey key)
{
    return call(QByteArrayLiteral("PATCH"), std::move(path), {}, std::move(body), keyed({}, key));
}

QCoro::Task<Reply> RepositoryFrame::del(QString path, ActionKey key)
{
    return call(QByteArrayLiteral("DELETE"), std::move(path), {}, OrderedJson(), keyed({}, key));
}

QCoro::Task<WriteResult> RepositoryFrame::post(QString path, OrderedJson body, WriteRule rule, ActionKey key)
{
    return write(QByteArrayLiteral("POST"), std::move(path), std::move(body), std::move(rule), key);
}

QCoro::Task<WriteResult> RepositoryFrame::post(QString path, WriteRule rule, ActionKey key)
{
    return write(QByteArrayLiteral("POST"), std::move(path), OrderedJson(), std::move(rule), key);
}

QCoro::Task<WriteResult> RepositoryFrame::put(QString path, OrderedJson body, WriteRule rule, ActionKey key)
{
    return write(QByteArrayLiteral("PUT"), std::move(path), std::move(body), std::move(rule), key);
}

QCoro::Task<WriteResult> RepositoryFrame::patch(QString path, OrderedJson body, WriteRule rule, ActionKey key)
{
    return write(QByteArrayLiteral("PATCH"), std::move(path), std::move(body), std::move(rule), key);
}

QCoro::Task<WriteResult> RepositoryFrame::del(QString path, WriteRule rule, ActionKey key)
{
    return write(QByteArrayLiteral("DELETE"), std::move(path), OrderedJson(), std::move(rule), key);
}

QCoro::Task<Reply> RepositoryFrame::uploadMultipart(QString path, std::unique_ptr<QHttpMultiPart> form,
                                                    ActionKey key, RequestOptions options)
{
    try {
        // The boundary is taken from the key in place of the one Qt generates. It has to be set
        // here, because the form is moved into the client below and the pointer is null
        // afterwards.
        if (form)
            form->setBoundary(multipartBoundary(key));
        const RequestOptions withKey = keyed(std::move(options), key);
        co_return Reply::of(co_await m_ctx.apiClient().sendMultipart(path, std::move(form), withKey));
    } catch (const ApiError &e) {
        co_return Reply::of(e);
    } catch (const std::exception &) {
        co_return Reply::of(ApiError(ApiError::Kind::Other, 0, QStringLiteral("request failed")));
    }
}

QCoro::Task<Reply> RepositoryFrame::download(QString path, QueryItems query, RequestOptions options)
{
    return get(std::move(path), std::move(query), std::move(options));
}

// The device is passed as a bare pointer and read while the task runs, so the caller must keep it
// alive and open until the task ends. `size` is announced as the content length and must equal the
// number of bytes the device will deliver from its current position.
QCoro::Task<Reply> RepositoryFrame::uploadStream(QString path, QIODevice *body, qint64 size, ActionKey key,
                                                 RequestOptions options)
{
    Headers headers{{QByteArrayLiteral("content-length"), QByteArray::number(size)}};
    return stream(QByteArrayLiteral("POST"), std::move(path), body,
                  QByteArrayLiteral("application/octet-stream"), std::move(headers),
                  keyed(std::move(options), key));
}

// Sends the headers and options as given and does not add a key itself, so a caller that writes
// adds it first through keyed(), as uploadStream() does.
QCoro::Task<Reply> RepositoryFrame::stream(QByteArray verb, QString path, QIODevice *body, QByteArray type,
                                           Headers headers, RequestOptions options)
{
    try {
        co_return Reply::of(co_await m_ctx.apiClient().sendStream(verb, path, body, type, headers, options));
    } catch (const ApiError &e) {
        co_return Reply::of(e);
    } catch (const std::exception &) {
        co_return Reply::of(ApiError(ApiError::Kind::Other, 0, QStringLiteral("request failed")));
    }
}

// The common path of the verbs that take a rule. The rule stays in this coroutine until the reply
// arrives, and judgeWrite() sees failures too: a write refused for lack of a key is judged like
// another failed reply, and the caller still gets a WriteResult.
QCoro::Task<WriteResult> RepositoryFrame::write(QByteArray verb, QString path, OrderedJson body,
                                                WriteRule rule, ActionKey key)
{
    const QueryItems noQuery;
    const RequestOptions options = keyed({}, key);
    const Reply r = co_await call(verb, path, noQuery, body, options);
    co_return judgeWrite(r, rule);
}
