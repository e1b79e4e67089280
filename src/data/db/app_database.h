#pragma once

#include "data/db/database_error.h"
#include "data/db/rows.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QThreadPool>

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
class AppDatabase : public QObject
{
    Q_OBJECT
public:
    static constexpr int schemaVersion = 4;
    static constexpr auto kFileName = "dorvexa_kassa.sqlite";

    explicit AppDatabase(AppContext &ctx);
    ~AppDatabase() override;

    QString filePath() const { return m_path; }

    QCoro::Task<std::optional<RetailPoint>> pointById(QString id);
    QCoro::Task<QList<RetailPoint>> allPoints();
    // Inserts each point, or updates the columns it carries when the id is stored.
    QCoro::Task<> upsertPoints(QList<RetailPointsCompanion> points);
    // Deletes every point whose id is not in the list.
    QCoro::Task<> removePointsExcept(QStringList ids);

    QCoro::Task<QList<Product>> productsForPoint(QString pointId);
    QCoro::Task<QList<Product>> allProducts();
    // Swaps a point's whole catalogue in one transaction; on failure the
    // point keeps the rows it had.
    QCoro::Task<> replaceProducts(QString pointId, QList<ProductsCompanion> products);

    QCoro::Task<int> pendingCount();
    // Oldest first.
    QCoro::Task<QList<PendingSale>> allPending();
    QCoro::Task<> deletePending(QString localId);

private:
    template<typename R, typename F>
    QCoro::Task<R> run(F work);
    SQLite::Database &connection();

    QString m_dir;
    QString m_path;
    QThreadPool m_pool;

    // Touched on the worker only.
    std::unique_ptr<SQLite::Database> m_db;
    std::optional<DatabaseError> m_fatal; // a failure no later statement may get past
};
