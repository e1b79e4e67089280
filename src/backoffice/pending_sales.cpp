#include "backoffice/pending_sales.h"

#include "core/app_context.h"
#include "data/db/app_database.h"
#include "backoffice/strict_json.h"

#include <QJsonDocument>

QCoro::Task<int> PendingSales::pendingCount()
{
    co_return co_await frame().context().get<AppDatabase>().pendingCount();
}

QCoro::Task<int> PendingSales::pushPending(std::shared_ptr<QSet<QString>> accepted)
{
    if (!accepted)
        accepted = std::make_shared<QSet<QString>>();
    const QString path = QStringLiteral("/api/retail-sales");
    const QList<PendingSale> rows = co_await frame().context().get<AppDatabase>().allPending();
    int sent = 0;
    for (const PendingSale &sale : rows) {
        if (!accepted->contains(sale.localId)) {
            QJsonParseError error{};
            const QJsonDocument payload = QJsonDocument::fromJson(sale.payload.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError)
                throw UnreadableRecord("queued sale is not JSON");
            const QJsonValue body =
                payload.isObject() ? QJsonValue(payload.object()) : QJsonValue(payload.array());
            const Reply r = co_await frame().post(path, body);
            if (r.failed)
                break;
            if (!r.isObject())
                throw UnreadableRecord("sale reply is not an object");
            if ((r.status != 200 && r.status != 201) || !r.data())
                break;
            accepted->insert(sale.localId);
        }
        co_await frame().context().get<AppDatabase>().deletePending(sale.localId);
        accepted->remove(sale.localId);
        ++sent;
    }
    co_return sent;
}
