#pragma once

#include "core/standing_notices.h"
#include "data/db/database_error.h"
#include "data/db/product_text.h"
#include "data/db/queue_record.h"
#include "data/db/rows.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class AppContext;

namespace SQLite {
class Database;
}

// The local SQLite database "dorvexa_kassa.sqlite" in the app-data folder.
// Its one connection lives on one worker thread; every operation runs there,
// one at a time, and is awaited from the UI thread. The file is opened and
// upgraded on the first operation. Every failure is thrown as DatabaseError.
//
// A file that is not a database or is found corrupted is not fatal: it is
// renamed aside (kept, with its journal), a fresh one takes its place (points
// and catalogue come back with the next sync), the queued sales that can
// still be read are carried over (from a copy with a rebuilt header when the
// header is what is damaged), and the user is told by a notice that stays
// until they acknowledge it (StandingNotices). The queue's size is kept
// beside the file whenever it is read or changes, so a file found missing or
// empty while sales were queued is told the same way.
// Writes to the sales queue are durable (synchronous FULL). The folder and
// the files are the user's alone.
class AppDatabase : public QObject
{
    Q_OBJECT
public:
    static constexpr int schemaVersion = 5;
    static constexpr auto kFileName = "dorvexa_kassa.sqlite";
    // How many sales the queue held when last seen.
    static constexpr auto kQueueFileName = "pending_sales.count";
    // Another process holding the file gets this long before a statement fails.
    static constexpr int kBusyTimeoutMs = 5000;
    // What the user is told: how many queued sales were carried over, how
    // many of those the file held could not be read (-1: none could, not even
    // their number) and where the damaged file lies when any is missing.
    static QString replacedNotice(int kept, int unread, const QString &keptAt);
    // What the user is told when the file was found emptied (or missing)
    // while `lost` sales were queued.
    static QString lostNotice(int lost, bool emptied);

    explicit AppDatabase(AppContext &ctx);
    ~AppDatabase() override;

    QString filePath() const { return m_path; }

    QCoro::Task<std::optional<RetailPoint>> pointById(QString id);
    QCoro::Task<QList<RetailPoint>> allPoints();
    // Inserts each point, or updates the columns it carries when the id is stored.
    QCoro::Task<> upsertPoints(QList<RetailPointsCompanion> points);
    // Deletes every point whose id is not in the list, with its products.
    QCoro::Task<> removePointsExcept(QStringList ids);

    QCoro::Task<QList<Product>> productsForPoint(QString pointId);
    QCoro::Task<QList<Product>> allProducts();
    // Swaps a point's whole catalogue in one transaction; on failure the
    // point keeps the rows it had.
    QCoro::Task<> replaceProducts(QString pointId, QList<ProductsCompanion> products);
    // The same for a large catalogue: `produce` runs on a reading thread of
    // its own while the transaction is open and hands the rows to the writer
    // as it reads them; they are written in batches on the database's thread
    // meanwhile. A row's text must stay until the writer's flush() or the end
    // of `produce`. It returns false (or throws) to refuse its rows, which
    // rolls the whole write back and throws DatabaseError; a failed write
    // stops it.
    using ProductProducer = std::function<bool(ProductWriter &)>;
    QCoro::Task<> replaceProductsFrom(QString pointId, ProductProducer produce);

    QCoro::Task<int> pendingCount();
    // Oldest first.
    QCoro::Task<QList<PendingSale>> allPending();
    QCoro::Task<> deletePending(QString localId);
    // Keeps the row, counted, but takes it out of sending.
    QCoro::Task<> parkPending(QString localId);

Q_SIGNALS:
    // Points removed by removePointsExcept; emitted from the worker thread.
    void pointsRemoved(const QStringList &ids);
    // The damaged file now lies at `keptAt`; `notice`, kept among the
    // standing notices, tells what became of its queued sales. Emitted from
    // the worker thread.
    void replacedDamaged(const QString &keptAt, const QString &notice);

private:
    template <typename R, typename F> QCoro::Task<R> run(F work);
    SQLite::Database &connection();
    void replaceDamaged();
    // Renames the file and its journal aside; returns the new name.
    QString moveAside();
    // A new file in place, holding `carried` in its queue.
    void startFresh(const QList<PendingSale> &carried);
    void keepQueueCount(SQLite::Database &db);

    QString m_dir;
    QString m_path;
    QThreadPool m_pool;
    QThreadPool m_reading; // the producers of replaceProductsFrom

    std::shared_ptr<StandingNotices::Kept> m_notices;
    // Touched on the worker only.
    QueueRecord m_queue;
    std::unique_ptr<SQLite::Database> m_db;
    std::optional<DatabaseError> m_fatal; // a failure no later statement may get past
};
