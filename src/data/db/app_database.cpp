/*
 * Runs the local database's operations on one worker thread and hands their results back as
 * awaitable tasks. Each operation that returns a task passes a lambda to run(), which queues it,
 * gets the connection from connection() and carries a failure back as a value, thrown again where
 * the task is awaited. connection() opens and upgrades the file on first use. When damage shows
 * there or in a later statement, replaceDamaged() moves the file aside, reads its queued sales and
 * starts a new file with them. After construction m_db, m_fatal and m_queue need no lock, because
 * only work on that one thread uses them.
 */
#include "data/db/app_database.h"

#include "core/app_context.h"
#include "core/private_files.h"
#include "core/standing_notices.h"
#include "data/db/damaged_file.h"
#include "data/db/product_hand_off.h"
#include "data/db/row_fields.h"
#include "data/db/schema.h"
#include "data/db/sql_row.h"
#include "data/db/sqlite_file.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <exception>
#include <unordered_map>
#include <variant>

namespace {

// Generic lambdas, so that a visit function can be passed as an argument and still be called with
// visitors of different types, as insertAll() does for its mask and its binding.
const auto productColumns = [](auto &r, auto &&v) { visitProductColumns(r, v); };
const auto pointColumns = [](auto &r, auto &&v) { visitRetailPointColumns(r, v); };
const auto saleColumns = [](auto &r, auto &&v) { visitPendingSaleColumns(r, v); };
const auto productInsert = [](auto &r, auto &&v) { visitProductsCompanion(r, v); };
const auto pointInsert = [](auto &r, auto &&v) { visitRetailPointsCompanion(r, v); };

// Looks only at presence: an empty string passes. The error carries code -1, as SQLite did not
// report it.
template <typename T> void require(const Value<T> &v, const char *table, const char *column)
{
    if (!v.present())
        throw DatabaseError(
            QStringLiteral("%1: a record without %2").arg(QLatin1String(table), QLatin1String(column)));
}

// Callers validate the whole list before they open a transaction, so one bad record refuses the
// write before a row is touched.
void validate(const ProductsCompanion &r)
{
    require(r.id, "products", "id");
    require(r.pointId, "products", "point_id");
    require(r.name, "products", "name");
}

void validate(const RetailPointsCompanion &r)
{
    require(r.id, "retail_points", "id");
    require(r.name, "retail_points", "name");
    require(r.warehouseId, "retail_points", "warehouse_id");
}

// Builds the statement for the columns present in `r`, in the order `visit` gives them;
// insertAll() binds in that same order. With id and name present and the key "id" it ends: ("id",
// "name") VALUES (?, ?) ON CONFLICT ("id") DO UPDATE SET "id" = excluded."id", "name" =
// excluded."name". Absent columns are not named, so a stored row keeps them.
template <typename Rec, typename Visit>
std::string insertSql(const Rec &r, const char *table, Visit visit, const char *conflictKey)
{
    QStringList columns;
    visit(r, [&](const char *, const char *column, const auto &v) {
        if (v.present())
            columns << u'"' + QLatin1String(column) + u'"';
    });
    QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
                           QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (conflictKey) {
        QStringList set;
        for (const QString &c : columns) {
            // The names in `columns` already have their quotes, hence the quotes here. A row that
            // is updated keeps the rowid it has.
            if (c != QLatin1String("\"rowid\""))
                set << c + QStringLiteral(" = excluded.") + c;
        }
        sql += QStringLiteral(" ON CONFLICT (\"%1\") DO UPDATE SET %2")
                   .arg(QLatin1String(conflictKey), set.join(QStringLiteral(", ")));
    }
    return sql.toStdString();
}

// Writes records with one prepared statement per set of present columns
// (a sync sends one shape, so in practice one statement). With a conflict
// key, a stored row is updated in the columns the record carries.
template <typename Rec, typename Visit>
void insertAll(SQLite::Database &db, const QList<Rec> &records, const char *table, Visit visit,
               const char *conflictKey = nullptr)
{
    // Keyed by the mask of present columns: two records may share a statement only when the same
    // columns are present, as the SQL text and the parameter positions depend on them.
    std::unordered_map<quint32, std::unique_ptr<SQLite::Statement>> statements;
    for (const Rec &r : records) {
        quint32 mask = 0;
        // One bit per visited column, present or not: with the first and third present the mask is
        // 1 + 4 = 5. The mask has room for 32 columns; a record type with more needs a wider one.
        quint32 bit = 1;
        visit(r, [&](const char *, const char *, const auto &v) {
            if (v.present())
                mask |= bit;
            bit <<= 1;
        });
        auto &statement = statements[mask];
        if (!statement)
            statement = std::make_unique<SQLite::Statement>(db, insertSql(r, table, visit, conflictKey));
        // SQLite numbers parameters from 1. Absent columns have no placeholder, so the index moves
        // on for present ones only.
        int index = 1;
        visit(r, [&](const char *, const char *, const auto &v) {
            if (v.present())
                dbrow::bind(*statement, index++, v.value());
        });
        statement->exec();
        // A statement that has been stepped must be reset before it takes new values. The old
        // bindings need no clearing: the next record with this mask overwrites each of them.
        statement->reset();
    }
}

} // namespace

// Three endings, chosen by `unread`. With 3 kept and 0 unread the text gives the 3 and no path;
// with 3 kept and 2 unread it gives both numbers and the path; below 0 it gives the path alone and
// `kept` is not used.
QString AppDatabase::replacedNotice(int kept, int unread, const QString &keptAt)
{
    const QString start =
        QStringLiteral("Mahalliy ma'lumotlar bazasi shikastlangan edi va yangisi yaratildi. "
                       "Savdo nuqtalari va katalog keyingi sinxronlashda qaytadi; ");
    if (unread < 0)
        return start +
               QStringLiteral("yuborilmagan savdolarni o'qib bo'lmadi, shikastlangan fayl: %1").arg(keptAt);
    const QString keptText = QStringLiteral("%1 ta yuborilmagan savdo saqlab qolindi").arg(kept);
    if (unread == 0)
        return start + keptText + u'.';
    return start + keptText +
           QStringLiteral(", %1 tasini o'qib bo'lmadi, shikastlangan fayl: %2").arg(unread).arg(keptAt);
}

QString AppDatabase::lostNotice(int lost, bool emptied)
{
    return (emptied ? QStringLiteral("Mahalliy ma'lumotlar bazasi bo'shab qolgan edi va yangisi yaratildi. ")
                    : QStringLiteral("Mahalliy ma'lumotlar bazasi topilmadi va yangisi yaratildi. ")) +
           QStringLiteral("Savdo nuqtalari va katalog keyingi sinxronlashda qaytadi; "
                          "%1 ta yuborilmagan savdo yo'qoldi.")
               .arg(lost);
}

// Opens nothing: an empty data folder is reported by the first operation, through connection().
// m_path and m_queue are worked out from m_dir, so m_dir must stay declared before them.
AppDatabase::AppDatabase(AppContext &ctx)
    : m_dir(ctx.options().dataDir)
    , m_path(m_dir.isEmpty() ? QString() : QDir(m_dir).filePath(QLatin1String(kFileName)))
    , m_notices(ctx.get<StandingNotices>().kept())
    , m_queue(m_dir.isEmpty() ? QString() : QDir(m_dir).filePath(QLatin1String(kQueueFileName)))
{
    // One thread also makes the pool a queue: an operation starts only when the one before it has
    // ended, so the lambdas never share the connection.
    m_pool.setMaxThreadCount(1);
    // Keep the one thread for good: the connection is used only there.
    m_pool.setExpiryTimeout(-1);
    // Kept too: a sync does not wait for a thread to start.
    m_reading.setMaxThreadCount(1);
    m_reading.setExpiryTimeout(-1);
    // The notice is on disk by then; the window shows it.
    connect(this, &AppDatabase::replacedDamaged, &ctx.get<StandingNotices>(), &StandingNotices::refresh,
            Qt::QueuedConnection);
}

AppDatabase::~AppDatabase()
{
    // Close on the thread that used the connection, after the queued work.
    m_pool.start([this] { m_db.reset(); });
    // Queued work reaches the members through `this`, so it must have ended before the first of
    // them is destroyed.
    m_pool.waitForDone();
}

// Returns the open connection, or opens the file, upgrades it and counts its queue first. To be
// called on the worker only. The reference holds until replaceDamaged() closes the connection, so
// work must not keep it beyond its own run.
SQLite::Database &AppDatabase::connection()
{
    if (m_fatal)
        throw *m_fatal;
    if (m_db)
        return *m_db;
    if (m_dir.isEmpty()) {
        // Stored as well as thrown: each later operation gets the same error at the top of this
        // method and does not try the folder again.
        m_fatal.emplace(QStringLiteral("No folder for application data"));
        throw *m_fatal;
    }
    if (!privatefiles::makeFolder(m_dir)) {
        m_fatal.emplace(QStringLiteral("Cannot create the folder %1").arg(m_dir));
        throw *m_fatal;
    }
    // SQLite takes a missing or empty file for a new database: with sales
    // queued when it was last seen, they are lost, and the user is told
    // until they say they have read it. The notice is kept before the new
    // file forgets the count.
    const QFileInfo file(m_path);
    if (!file.exists() || file.size() == 0) {
        // No readable count is taken as 0, so a first start, with neither file nor count, goes on
        // to the ordinary open below.
        if (const int lost = m_queue.read().value_or(0); lost > 0) {
            const bool emptied = file.exists();
            // Called for a missing file too, since a journal may have been left without it.
            const QString aside = moveAside();
            const QString notice = lostNotice(lost, emptied);
            m_notices->add(notice);
            startFresh({});
            // For a missing file the path is empty: no database was moved to that name.
            Q_EMIT replacedDamaged(emptied ? aside : QString(), notice);
            return *m_db;
        }
    }
    std::unique_ptr<SQLite::Database> db;
    try {
        db = dbfile::open(m_path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const SQLite::Exception &e) {
        if (dbfile::isDamage(e.getExtendedErrorCode())) {
            replaceDamaged();
            return *m_db;
        }
        // Not final: the next statement tries to open it again.
        throw DatabaseError(
            QStringLiteral("Cannot open the local database %1: %2").arg(m_path, QString::fromUtf8(e.what())),
            e.getExtendedErrorCode());
    }
    try {
        schema::migrate(*db);
    } catch (const DatabaseError &e) {
        if (dbfile::isDamage(e.code())) {
            // This connection is still a local, which replaceDamaged() does not know of; it has to
            // be closed before the file is renamed.
            db.reset();
            replaceDamaged();
            return *m_db;
        }
        // No statement may run on a schema that did not upgrade; the next
        // start of the app tries again.
        m_fatal = e;
        throw;
    }
    // Set only after the upgrade, so no work sees an old schema, and before the count: if counting
    // meets damage, run() calls replaceDamaged(), which closes m_db.
    m_db = std::move(db);
    keepQueueCount(*m_db);
    return *m_db;
}

QString AppDatabase::moveAside()
{
    const QFileInfo file(m_path);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    // The first pass tries the name without a number, later ones add it:
    // dorvexa_kassa-damaged-STAMP.sqlite, then dorvexa_kassa-damaged-STAMP-1.sqlite. Two
    // replacements within one second thus get different names.
    for (int n = 0; aside.isEmpty() || QFileInfo::exists(aside); ++n)
        aside = file.dir().filePath(file.completeBaseName() + QStringLiteral("-damaged-") + stamp +
                                    (n ? QStringLiteral("-%1").arg(n) : QString()) + u'.' + file.suffix());
    // The journal goes with its file: left behind, it would be replayed
    // into the new one (or deleted, beside an empty one).
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        // The suffix follows the full new name, because SQLite looks for a journal under its
        // database's name plus the suffix. Sales still in the -wal can then be read from the moved
        // file. A part that does not exist is passed over.
        QFile part(m_path + suffix);
        if (part.exists() && !part.rename(aside + suffix))
            throw DatabaseError(
                QStringLiteral("Cannot move the damaged local database aside: %1").arg(part.errorString()));
    }
    return aside;
}

// The connection becomes m_db only once the carried sales are committed, so later work cannot find
// a new file without them.
void AppDatabase::startFresh(const QList<PendingSale> &carried)
{
    auto db = dbfile::open(m_path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    schema::migrate(*db);
    {
        // Made before the transaction and destroyed after it: SQLite does not let the synchronous
        // level change inside one.
        dbfile::DurableWrites durable(*db);
        SQLite::Transaction tx(*db);
        damaged::insertPending(*db, carried);
        tx.commit();
    }
    m_db = std::move(db);
    keepQueueCount(*m_db);
}

// The order matters: the connection is closed before the rename, and the sales are read from the
// moved file before startFresh() needs them.
void AppDatabase::replaceDamaged()
{
    m_db.reset();
    const QString aside = moveAside();
    const damaged::Carried carried = damaged::readablePending(aside);
    const int kept = int(carried.rows.size());
    // A file that held 5 sales, 3 of them read, gives 2. The floor of 0 keeps a count lower than
    // the rows read from passing for the -1 that means the queue could not be opened.
    const int unread = carried.opened ? int(qMax<qint64>(carried.held - kept, 0)) : -1;
    const QString notice = replacedNotice(kept, unread, aside);
    m_notices->add(notice);
    startFresh(carried.rows);
    Q_EMIT replacedDamaged(aside, notice);
}

void AppDatabase::keepQueueCount(SQLite::Database &db)
{
    try {
        m_queue.keep(db.execAndGet("SELECT COUNT(*) FROM pending_sales").getInt());
    } catch (const SQLite::Exception &e) {
        // Damage goes on to run(), which on a first attempt replaces the file and repeats the
        // work.
        if (dbfile::isDamage(e.getExtendedErrorCode()))
            throw;
        // Busy: the next look at the queue keeps it.
    }
}

namespace {

// std::optional cannot hold void, so an operation without a result stores a std::monostate to show
// that it succeeded.
template <typename R> using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

// Errors travel back as values: QFuture only carries QExceptions.
template <typename R> struct Outcome
{
    // run() sets exactly one of the two, so awaitOutcome() may take the value once it has seen no
    // error.
    std::optional<Stored<R>> value;
    std::optional<DatabaseError> error;
};

template <typename R> QCoro::Task<R> awaitOutcome(QFuture<Outcome<R>> future)
{
    // Only locals here: the database may be gone by the time this resumes.
    Outcome<R> out = co_await future;
    if (out.error)
        throw *out.error;
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*out.value);
}

} // namespace

// Not a coroutine itself: the work is handed to the worker before this
// returns, so no temporary of the caller's lives across a suspension.
template <typename R, typename F> QCoro::Task<R> AppDatabase::run(F work)
{
    // The work is queued by the call itself, not by awaiting the task, so operations run in the
    // order they were called. `work` may run twice, so it must not use up what it captured.
    auto future = QtConcurrent::run(&m_pool, [this, work = std::move(work)]() -> Outcome<R> {
        auto attempt = [&]() -> Outcome<R> {
            SQLite::Database &db = connection();
            if constexpr (std::is_void_v<R>) {
                work(db);
                return {Stored<R>{}, std::nullopt};
            } else {
                return {work(db), std::nullopt};
            }
        };
        try {
            try {
                return attempt();
            } catch (const SQLite::Exception &e) {
                // Damage found by a statement: replace the file and run the work once more.
                if (!dbfile::isDamage(e.getExtendedErrorCode()))
                    throw;
                // The failed attempt has been unwound by now: its statements and transaction are
                // gone before the connection they used is closed. The second attempt calls
                // connection() again and so works on the new file. If it fails too, the outer
                // handlers return the error.
                replaceDamaged();
                return attempt();
            }
        } catch (const DatabaseError &e) {
            // The specific types come before std::exception, from which both derive; otherwise
            // their result codes would be lost.
            return {std::nullopt, e};
        } catch (const SQLite::Exception &e) {
            return {std::nullopt, DatabaseError(QString::fromUtf8(e.what()), e.getExtendedErrorCode())};
        } catch (const std::exception &e) {
            return {std::nullopt, DatabaseError(QString::fromUtf8(e.what()))};
        }
    });
    return awaitOutcome<R>(std::move(future));
}

QCoro::Task<std::optional<RetailPoint>> AppDatabase::pointById(QString id)
{
    return run<std::optional<RetailPoint>>([id](SQLite::Database &db) -> std::optional<RetailPoint> {
        SQLite::Statement q(db, "SELECT * FROM retail_points WHERE id = ?");
        dbrow::bind(q, 1, id);
        const auto rows = dbrow::readAll<RetailPoint>(q, "retail_points", pointColumns);
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    });
}

QCoro::Task<QList<RetailPoint>> AppDatabase::allPoints()
{
    return run<QList<RetailPoint>>([](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT * FROM retail_points");
        return dbrow::readAll<RetailPoint>(q, "retail_points", pointColumns);
    });
}

QCoro::Task<> AppDatabase::upsertPoints(QList<RetailPointsCompanion> points)
{
    return run<void>([points](SQLite::Database &db) {
        for (const auto &p : points)
            validate(p);
        // If commit() is not reached, the destructor rolls back, so a failing record leaves none
        // of the list stored.
        SQLite::Transaction tx(db);
        insertAll(db, points, "retail_points", pointInsert, "id");
        tx.commit();
    });
}

// With A, B and C stored and the ids A and C given, B goes. An empty list removes every point and
// the products stored under them.
QCoro::Task<> AppDatabase::removePointsExcept(QStringList ids)
{
    return run<void>([this, ids](SQLite::Database &db) {
        const QSet<QString> kept(ids.begin(), ids.end());
        SQLite::Transaction tx(db);
        SQLite::Statement all(db, "SELECT id FROM retail_points");
        // The ids are gathered first, so the table is not changed while the SELECT is still
        // stepping through it.
        QStringList gone;
        while (all.executeStep()) {
            const QString id = dbrow::textOf(all.getColumn(0));
            if (!kept.contains(id))
                gone << id;
        }
        // A point's catalogue goes with it: searches across points must not find it.
        SQLite::Statement del(db, "DELETE FROM retail_points WHERE id = ?");
        SQLite::Statement delProducts(db, "DELETE FROM products WHERE point_id = ?");
        for (const QString &id : gone) {
            for (SQLite::Statement *s : {&del, &delProducts}) {
                dbrow::bind(*s, 1, id);
                s->exec();
                s->reset();
            }
        }
        tx.commit();
        // Emitted after the commit, so a listener is not told of a removal that was rolled back.
        if (!gone.isEmpty())
            Q_EMIT pointsRemoved(gone);
    });
}

QCoro::Task<QList<Product>> AppDatabase::productsForPoint(QString pointId)
{
    return run<QList<Product>>([pointId](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT * FROM products WHERE point_id = ?");
        dbrow::bind(q, 1, pointId);
        return dbrow::readAll<Product>(q, "products", productColumns);
    });
}

QCoro::Task<QList<Product>> AppDatabase::allProducts()
{
    return run<QList<Product>>([](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT * FROM products");
        return dbrow::readAll<Product>(q, "products", productColumns);
    });
}

// An empty list leaves the point without products. Rows are stored under the point each record
// carries, so the records must carry `pointId` themselves.
QCoro::Task<> AppDatabase::replaceProducts(QString pointId, QList<ProductsCompanion> products)
{
    return run<void>([pointId, products](SQLite::Database &db) {
        for (const auto &p : products)
            validate(p);
        SQLite::Transaction tx(db);
        SQLite::Statement del(db, "DELETE FROM products WHERE point_id = ?");
        dbrow::bind(del, 1, pointId);
        del.exec();
        insertAll(db, products, "products", productInsert);
        tx.commit();
    });
}

QCoro::Task<> AppDatabase::replaceProductsFrom(QString pointId, ProductProducer produce)
{
    return run<void>([this, pointId, produce = std::move(produce)](SQLite::Database &db) {
        SQLite::Transaction tx(db);
        // The producer needs the second pool: this work occupies the only thread of m_pool until
        // the write ends, so a producer queued there would never start. A refused or failed read
        // throws here, before the commit.
        writeCatalogueFrom(db, pointId, m_reading, produce);
        tx.commit();
        // The write filled the page cache with both catalogues; later reads
        // fill it again with what they need.
        db.exec("PRAGMA shrink_memory;");
    });
}

QCoro::Task<int> AppDatabase::pendingCount()
{
    return run<int>([this](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT COUNT(*) FROM pending_sales");
        const int count = q.executeStep() ? q.getColumn(0).getInt() : 0;
        // Each look at the queue refreshes the count on disk, which connection() compares with
        // when the file is missing or empty.
        m_queue.keep(count);
        return count;
    });
}

// Parked sales are in the list too; a caller that sends must look at their parked time.
QCoro::Task<QList<PendingSale>> AppDatabase::allPending()
{
    return run<QList<PendingSale>>([this](SQLite::Database &db) {
        // rowid keeps sales of the same second in the order they were stored.
        SQLite::Statement q(db, "SELECT * FROM pending_sales ORDER BY created_at ASC, rowid ASC");
        QList<PendingSale> rows = dbrow::readAll<PendingSale>(q, "pending_sales", saleColumns);
        m_queue.keep(int(rows.size()));
        return rows;
    });
}

QCoro::Task<> AppDatabase::deletePending(QString localId)
{
    return run<void>([this, localId](SQLite::Database &db) {
        {
            // The block ends the durable setting before the count is taken, so only the delete
            // runs under it. An id that is not stored deletes nothing and is no error.
            dbfile::DurableWrites durable(db);
            SQLite::Statement q(db, "DELETE FROM pending_sales WHERE local_id = ?");
            dbrow::bind(q, 1, localId);
            q.exec();
        }
        keepQueueCount(db);
    });
}

// The row stays in the queue, so the kept count needs no update. Parking a sale again replaces its
// earlier time.
QCoro::Task<> AppDatabase::parkPending(QString localId)
{
    return run<void>([localId](SQLite::Database &db) {
        dbfile::DurableWrites durable(db);
        SQLite::Statement q(db, "UPDATE pending_sales SET parked_at = ? WHERE local_id = ?");
        dbrow::bind(q, 1, QDateTime::currentDateTimeUtc());
        dbrow::bind(q, 2, localId);
        q.exec();
    });
}
