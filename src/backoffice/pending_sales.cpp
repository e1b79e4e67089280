#include "backoffice/pending_sales.h"

#include "backoffice/strict_json.h"
#include "core/app_context.h"
#include "core/secure_store.h"
#include "data/db/app_database.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A refusal that will not change by sending the same sale again. 401 (signed
// out), 408 and 429 (the server is busy) pass with time or a new sign-in.
bool refusedForGood(int status)
{
    return status >= 400 && status < 500 && status != 401 && status != 408 && status != 429;
}

// The tokens of the accounts signed in on this device, by user id.
QCoro::Task<QHash<QString, QString>> accountTokens(SecureStore &store)
{
    QHash<QString, QString> tokens;
    const std::optional<QString> saved = co_await store.readAccounts();
    const QJsonArray accounts = QJsonDocument::fromJson(saved.value_or(QString()).toUtf8()).array();
    for (const QJsonValue &a : accounts) {
        const QJsonValue token = a[QLatin1String("token")];
        const QJsonValue id = a[QLatin1String("user")][QLatin1String("id")];
        if (token.isString() && id.isString() && !token.toString().isEmpty())
            tokens.insert(id.toString(), token.toString());
    }
    co_return tokens;
}

} // namespace

QCoro::Task<int> PendingSales::pendingCount()
{
    co_return co_await frame().context().get<AppDatabase>().pendingCount();
}

QCoro::Task<int> PendingSales::pushPending(std::shared_ptr<QSet<QString>> accepted)
{
    if (!accepted)
        accepted = std::make_shared<QSet<QString>>();
    const QString path = QStringLiteral("/api/retail-sales");
    const QByteArray verb("POST");
    const QueryItems noQuery;
    AppDatabase &db = frame().context().get<AppDatabase>();
    const QList<PendingSale> rows = co_await db.allPending();
    std::optional<QHash<QString, QString>> tokens;
    int sent = 0;
    for (const PendingSale &sale : rows) {
        if (sale.parkedAt)
            continue;
        if (!accepted->contains(sale.localId)) {
            QJsonParseError error{};
            const QJsonDocument payload = QJsonDocument::fromJson(sale.payload.toUtf8(), &error);
            // The sale goes out as it was queued, its fields in their own order.
            const std::optional<OrderedJson> body = OrderedJson::raw(sale.payload.toUtf8());
            if (error.error != QJsonParseError::NoError || payload.isNull() || !body) {
                // It will never be readable: keep it aside rather than hold back the queue.
                co_await db.parkPending(sale.localId);
                continue;
            }
            RequestOptions options;
            // Every attempt of this sale carries the same key, so the server
            // records it once even when an answer was lost.
            options.headers = {{QByteArray("Idempotency-Key"), sale.localId.toUtf8()}};
            if (sale.accountId) {
                // Sent only as the account that queued it; another signed-in
                // account must not create it in its name.
                if (!tokens)
                    tokens = co_await accountTokens(frame().context().secureStore());
                const QString token = tokens->value(*sale.accountId);
                if (token.isEmpty())
                    continue;
                options.bearer = false;
                options.headers.append({QByteArray("Authorization"), "Bearer " + token.toUtf8()});
            }
            const Reply r = co_await frame().call(verb, path, noQuery, *body, options);
            if (r.failed)
                break;
            if (refusedForGood(r.status)) {
                co_await db.parkPending(sale.localId);
                continue;
            }
            if (!r.isObject())
                throw UnreadableRecord("sale reply is not an object");
            if ((r.status != 200 && r.status != 201) || !r.data())
                break;
            accepted->insert(sale.localId);
        }
        co_await db.deletePending(sale.localId);
        accepted->remove(sale.localId);
        ++sent;
    }
    co_return sent;
}
