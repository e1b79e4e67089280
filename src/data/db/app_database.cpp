#include "data/db/app_database.h"

#include "core/app_context.h"
#include "core/snackbar.h"
#include "data/db/row_fields.h"
#include "data/db/schema.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>
#include <variant>

namespace {

const auto productColumns = [](auto &r, auto &&v) { visitProductColumns(r, v); };
const auto pointColumns = [](auto &r, auto &&v) { visitRetailPointColumns(r, v); };
const auto saleColumns = [](auto &r, auto &&v) { visitPendingSaleColumns(r, v); };
const auto productInsert = [](auto &r, auto &&v) { visitProductsCompanion(r, v); };
const auto pointInsert = [](auto &r, auto &&v) { visitRetailPointsCompanion(r, v); };

[[noreturn]] void nullIn(const char *table, const char *column)
{
    throw DatabaseError(QStringLiteral("NULL in %1.%2").arg(QLatin1String(table), QLatin1String(column)));
}

QString textOf(const SQLite::Column &c)
{
    const char *text = c.getText(); // before getBytes(): it may convert the value
    return QString::fromUtf8(text, c.getBytes());
}

void read(const SQLite::Column &c, QString &out, const char *table, const char *column)
{
    if (c.isNull())
        nullIn(table, column);
    out = textOf(c);
}
void read(const SQLite::Column &c, std::optional<QString> &out, const char *, const char *)
{
    out = c.isNull() ? std::nullopt : std::optional<QString>(textOf(c));
}
void read(const SQLite::Column &c, double &out, const char *table, const char *column)
{
    if (c.isNull())
        nullIn(table, column);
    out = c.getDouble();
}
void read(const SQLite::Column &c, std::optional<qint64> &out, const char *, const char *)
{
    out = c.isNull() ? std::nullopt : std::optional<qint64>(c.getInt64());
}
void read(const SQLite::Column &c, QDateTime &out, const char *table, const char *column)
{
    if (c.isNull())
        nullIn(table, column);
    out = QDateTime::fromSecsSinceEpoch(c.getInt64());
}
void read(const SQLite::Column &c, std::optional<QDateTime> &out, const char *, const char *)
{
    out = c.isNull() ? std::nullopt : std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(c.getInt64()));
}

// Rows are built by column name, so an upgraded file (added columns at the
// end) reads the same as a new one.
template <typename Row, typename Visit>
QList<Row> readAll(SQLite::Statement &q, const char *table, Visit visit)
{
    std::vector<int> index;
    Row probe;
    visit(probe,
          [&](const char *, const char *column, auto &) { index.push_back(q.getColumnIndex(column)); });
    QList<Row> rows;
    while (q.executeStep()) {
        Row row;
        size_t i = 0;
        visit(row, [&](const char *, const char *column, auto &member) {
            read(q.getColumn(index[i++]), member, table, column);
        });
        rows.append(std::move(row));
    }
    return rows;
}

void bind(SQLite::Statement &s, int i, const QString &v)
{
    s.bind(i, v.toStdString());
}
void bind(SQLite::Statement &s, int i, double v)
{
    s.bind(i, v);
}
void bind(SQLite::Statement &s, int i, qint64 v)
{
    s.bind(i, static_cast<int64_t>(v));
}
void bind(SQLite::Statement &s, int i, const QDateTime &v)
{
    s.bind(i, static_cast<int64_t>(v.toSecsSinceEpoch())); // whole seconds
}
template <typename T> void bind(SQLite::Statement &s, int i, const std::optional<T> &v)
{
    if (v)
        bind(s, i, *v);
    else
        s.bind(i);
}

template <typename T> void require(const Value<T> &v, const char *table, const char *column)
{
    if (!v.present())
        throw DatabaseError(
            QStringLiteral("%1: a record without %2").arg(QLatin1String(table), QLatin1String(column)));
}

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
    std::unordered_map<quint32, std::unique_ptr<SQLite::Statement>> statements;
    for (const Rec &r : records) {
        quint32 mask = 0;
        quint32 bit = 1;
        visit(r, [&](const char *, const char *, const auto &v) {
            if (v.present())
                mask |= bit;
            bit <<= 1;
        });
        auto &statement = statements[mask];
        if (!statement)
            statement = std::make_unique<SQLite::Statement>(db, insertSql(r, table, visit, conflictKey));
        int index = 1;
        visit(r, [&](const char *, const char *, const auto &v) {
            if (v.present())
                bind(*statement, index++, v.value());
        });
        statement->exec();
        statement->reset();
    }
}

// Faults that mean the file itself is bad, not the statement.
bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::unique_ptr<SQLite::Database> openFile(const QString &path, int flags)
{
    // One thread uses a connection: sqlite need not lock it on every call
    // (a catalogue write makes some fifteen calls a row).
    auto db = std::make_unique<SQLite::Database>(path.toStdString(), flags | SQLite::OPEN_NOMUTEX,
                                                 AppDatabase::kBusyTimeoutMs);
    if (flags & SQLite::OPEN_READWRITE) {
        db->exec("PRAGMA journal_mode=WAL;");
        db->exec("PRAGMA synchronous=NORMAL;");
    }
    return db;
}

// Writes that must survive a power cut: the queue holds sales made offline.
class DurableWrites
{
public:
    explicit DurableWrites(SQLite::Database &db)
        : m_db(db)
    {
        m_db.exec("PRAGMA synchronous=FULL;");
    }
    ~DurableWrites()
    {
        try {
            m_db.exec("PRAGMA synchronous=NORMAL;");
        } catch (...) {
        }
    }

private:
    SQLite::Database &m_db;
};

// The queued sales of a damaged file, as far as they can be read: row by row
// until the first fault, each column that exists. `held` is what the file
// says it holds, -1 when even that cannot be read.
struct Carried
{
    QList<PendingSale> rows;
    bool opened = false; // the queue table could be read at all
    qint64 held = -1;
};

Carried readPending(SQLite::Database &db)
{
    Carried out;
    try {
        SQLite::Statement q(db, "SELECT * FROM pending_sales ORDER BY rowid");
        out.opened = true;
        std::vector<int> index;
        PendingSale probe;
        visitPendingSaleColumns(probe, [&](const char *, const char *column, auto &) {
            int i = -1;
            for (int c = 0; c < q.getColumnCount(); ++c)
                if (qstrcmp(q.getColumnName(c), column) == 0)
                    i = c;
            index.push_back(i);
        });
        while (q.executeStep()) {
            try {
                PendingSale row;
                size_t i = 0;
                visitPendingSaleColumns(row, [&](const char *, const char *column, auto &member) {
                    const int c = index[i++];
                    if (c >= 0)
                        read(q.getColumn(c), member, "pending_sales", column);
                });
                if (!row.localId.isEmpty())
                    out.rows.append(std::move(row));
            } catch (const DatabaseError &) {
                // A row with a NULL where none belongs: skip it, keep the others.
            }
        }
    } catch (const std::exception &) {
        // Nothing more can be read.
    }
    if (out.opened) {
        try {
            out.held = db.execAndGet("SELECT COUNT(*) FROM pending_sales").getInt64();
        } catch (const std::exception &) {
        }
    }
    return out;
}

// The file's first 100 bytes as SQLite writes them for a file of `pageSize`
// pages, in rollback mode (or WAL when its log is there), UTF-8, no free list.
QByteArray rebuiltHeader(qint64 fileSize, int pageSize, bool wal)
{
    QByteArray h(100, '\0');
    const auto put = [&h](int at, quint32 v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i, v >>= 8)
            h[at + i] = char(v & 0xff);
    };
    std::memcpy(h.data(), "SQLite format 3", 16);
    put(16, pageSize == 65536 ? 1 : quint32(pageSize), 2);
    h[18] = h[19] = char(wal ? 2 : 1);
    h[21] = char(64);
    h[22] = char(32);
    h[23] = char(32);
    put(24, 1, 4);                            // change counter
    put(28, quint32(fileSize / pageSize), 4); // pages, valid with the counter below
    put(40, 1, 4);                            // schema cookie
    put(44, 4, 4);                            // schema format
    put(56, 1, 4);                            // UTF-8
    put(92, 1, 4);                            // version-valid-for, equal to the counter
    put(96, quint32(SQLITE_VERSION_NUMBER), 4);
    return h;
}

// A file whose header is damaged but whose pages are not: the queue read from
// a copy with the header rebuilt, for each page size the file's length allows
// (4096, SQLite's default, first).
Carried readWithRebuiltHeader(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    QTemporaryDir dir;
    if (!dir.isValid() || size < 512)
        return {};
    const QString copy = dir.filePath(QStringLiteral("repair.sqlite"));
    if (!QFile::copy(path, copy))
        return {};
    const bool wal = QFile::exists(path + QStringLiteral("-wal"));
    if (wal && !QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return {};
    for (const int pageSize : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (size % pageSize != 0)
            continue;
        {
            QFile f(copy);
            if (!f.open(QIODevice::ReadWrite) || f.write(rebuiltHeader(size, pageSize, wal)) != 100)
                return {};
        }
        try {
            SQLite::Database db(copy.toStdString(), SQLite::OPEN_READWRITE);
            Carried found = readPending(db);
            if (found.opened)
                return found;
        } catch (const std::exception &) {
        }
        QFile::remove(copy + QStringLiteral("-shm"));
    }
    return {};
}

Carried readablePending(const QString &path)
{
    try {
        auto db = openFile(path, SQLite::OPEN_READONLY);
        Carried found = readPending(*db);
        if (found.opened)
            return found;
    } catch (const std::exception &) {
    }
    return readWithRebuiltHeader(path);
}

void insertPending(SQLite::Database &db, const QList<PendingSale> &rows)
{
    SQLite::Statement ins(db, "INSERT OR IGNORE INTO pending_sales (local_id, point_id, shift_id, payload, "
                              "total, payment_type, created_at, account_id, parked_at) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const PendingSale &r : rows) {
        int i = 1;
        visitPendingSaleColumns(r, [&](const char *, const char *, const auto &v) { bind(ins, i++, v); });
        ins.exec();
        ins.reset();
    }
}

} // namespace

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

AppDatabase::AppDatabase(AppContext &ctx)
    : m_dir(ctx.options().dataDir)
    , m_path(m_dir.isEmpty() ? QString() : QDir(m_dir).filePath(QLatin1String(kFileName)))
{
    m_pool.setMaxThreadCount(1);
    // Keep the one thread for good: the connection is used only there.
    m_pool.setExpiryTimeout(-1);
    // Kept too: a sync does not wait for a thread to start.
    m_reading.setMaxThreadCount(1);
    m_reading.setExpiryTimeout(-1);
    connect(
        this, &AppDatabase::replacedDamaged, this,
        [&ctx](const QString &, const QString &notice) { ctx.get<Snackbar>().show(notice, 8000); },
        Qt::QueuedConnection);
}

AppDatabase::~AppDatabase()
{
    // Close on the thread that used the connection, after the queued work.
    m_pool.start([this] { m_db.reset(); });
    m_pool.waitForDone();
}

SQLite::Database &AppDatabase::connection()
{
    if (m_fatal)
        throw *m_fatal;
    if (m_db)
        return *m_db;
    if (m_dir.isEmpty()) {
        m_fatal.emplace(QStringLiteral("No folder for application data"));
        throw *m_fatal;
    }
    if (!QDir().mkpath(m_dir)) {
        m_fatal.emplace(QStringLiteral("Cannot create the folder %1").arg(m_dir));
        throw *m_fatal;
    }
    std::unique_ptr<SQLite::Database> db;
    try {
        db = openFile(m_path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const SQLite::Exception &e) {
        if (isDamage(e.getExtendedErrorCode())) {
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
        if (isDamage(e.code())) {
            db.reset();
            replaceDamaged();
            return *m_db;
        }
        // No statement may run on a schema that did not upgrade; the next
        // start of the app tries again.
        m_fatal = e;
        throw;
    }
    m_db = std::move(db);
    return *m_db;
}

void AppDatabase::replaceDamaged()
{
    m_db.reset();
    const QFileInfo file(m_path);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    for (int n = 0; aside.isEmpty() || QFileInfo::exists(aside); ++n)
        aside = file.dir().filePath(file.completeBaseName() + QStringLiteral("-damaged-") + stamp +
                                    (n ? QStringLiteral("-%1").arg(n) : QString()) + u'.' + file.suffix());
    // The journal goes with its file: left behind, it would be replayed
    // into the new one.
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        QFile part(m_path + suffix);
        if (part.exists() && !part.rename(aside + suffix))
            throw DatabaseError(
                QStringLiteral("Cannot move the damaged local database aside: %1").arg(part.errorString()));
    }
    const Carried carried = readablePending(aside);
    auto db = openFile(m_path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    schema::migrate(*db);
    {
        DurableWrites durable(*db);
        SQLite::Transaction tx(*db);
        insertPending(*db, carried.rows);
        tx.commit();
    }
    m_db = std::move(db);
    const int kept = int(carried.rows.size());
    const int unread = carried.opened ? int(qMax<qint64>(carried.held - kept, 0)) : -1;
    Q_EMIT replacedDamaged(aside, replacedNotice(kept, unread, aside));
}

namespace {

template <typename R> using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

// Errors travel back as values: QFuture only carries QExceptions.
template <typename R> struct Outcome
{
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
                if (!isDamage(e.getExtendedErrorCode()))
                    throw;
                replaceDamaged();
                return attempt();
            }
        } catch (const DatabaseError &e) {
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
        bind(q, 1, id);
        const auto rows = readAll<RetailPoint>(q, "retail_points", pointColumns);
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    });
}

QCoro::Task<QList<RetailPoint>> AppDatabase::allPoints()
{
    return run<QList<RetailPoint>>([](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT * FROM retail_points");
        return readAll<RetailPoint>(q, "retail_points", pointColumns);
    });
}

QCoro::Task<> AppDatabase::upsertPoints(QList<RetailPointsCompanion> points)
{
    return run<void>([points](SQLite::Database &db) {
        for (const auto &p : points)
            validate(p);
        SQLite::Transaction tx(db);
        insertAll(db, points, "retail_points", pointInsert, "id");
        tx.commit();
    });
}

QCoro::Task<> AppDatabase::removePointsExcept(QStringList ids)
{
    return run<void>([this, ids](SQLite::Database &db) {
        const QSet<QString> kept(ids.begin(), ids.end());
        SQLite::Transaction tx(db);
        SQLite::Statement all(db, "SELECT id FROM retail_points");
        QStringList gone;
        while (all.executeStep()) {
            const QString id = textOf(all.getColumn(0));
            if (!kept.contains(id))
                gone << id;
        }
        // A point's catalogue goes with it: searches across points must not find it.
        SQLite::Statement del(db, "DELETE FROM retail_points WHERE id = ?");
        SQLite::Statement delProducts(db, "DELETE FROM products WHERE point_id = ?");
        for (const QString &id : gone) {
            for (SQLite::Statement *s : {&del, &delProducts}) {
                bind(*s, 1, id);
                s->exec();
                s->reset();
            }
        }
        tx.commit();
        if (!gone.isEmpty())
            Q_EMIT pointsRemoved(gone);
    });
}

QCoro::Task<QList<Product>> AppDatabase::productsForPoint(QString pointId)
{
    return run<QList<Product>>([pointId](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT * FROM products WHERE point_id = ?");
        bind(q, 1, pointId);
        return readAll<Product>(q, "products", productColumns);
    });
}

QCoro::Task<QList<Product>> AppDatabase::allProducts()
{
    return run<QList<Product>>([](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT * FROM products");
        return readAll<Product>(q, "products", productColumns);
    });
}

QCoro::Task<> AppDatabase::replaceProducts(QString pointId, QList<ProductsCompanion> products)
{
    return run<void>([pointId, products](SQLite::Database &db) {
        for (const auto &p : products)
            validate(p);
        SQLite::Transaction tx(db);
        SQLite::Statement del(db, "DELETE FROM products WHERE point_id = ?");
        bind(del, 1, pointId);
        del.exec();
        insertAll(db, products, "products", productInsert);
        tx.commit();
    });
}

namespace {

// Binds straight from the producer's text: sqlite copies it while stepping.
class StatementProductWriter final : public ProductWriter
{
public:
    StatementProductWriter(SQLite::Database &db, const QString &pointId)
        : m_db(db)
        , m_point(pointId.toStdString())
    {
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(
            db.getHandle(),
            "INSERT INTO products (id, point_id, name, product_number, article, barcode, unit,"
            " image_url, sale_price, retail_price, available, currency, group_id, group_name)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &insert, nullptr));
        m_insert.reset(insert);
        sqlite3_stmt *del = nullptr;
        check(
            sqlite3_prepare_v2(db.getHandle(), "DELETE FROM products WHERE point_id = ?", -1, &del, nullptr));
        m_delete.reset(del);
        sqlite3_stmt *others = nullptr;
        check(sqlite3_prepare_v2(db.getHandle(), "SELECT EXISTS (SELECT 1 FROM products WHERE point_id <> ?)",
                                 -1, &others, nullptr));
        m_others.reset(others);
        sqlite3_stmt *all = nullptr;
        check(sqlite3_prepare_v2(db.getHandle(), "DELETE FROM products", -1, &all, nullptr));
        m_deleteAll.reset(all);
        text(m_delete.get(), 1, std::string_view(m_point));
        text(m_others.get(), 1, std::string_view(m_point));
        text(m_insert.get(), 2, std::string_view(m_point));
    }

    // When the table holds this point's rows alone, as it mostly does, it is
    // emptied at once: a third of the time of deleting 100,000 rows one by one.
    void clear() override
    {
        const int found = sqlite3_step(m_others.get());
        const bool othersToo = found == SQLITE_ROW && sqlite3_column_int(m_others.get(), 0) != 0;
        sqlite3_reset(m_others.get());
        if (found != SQLITE_ROW)
            check(found);
        sqlite3_stmt *del = othersToo ? m_delete.get() : m_deleteAll.get();
        check(sqlite3_step(del));
        sqlite3_reset(del);
    }

    void add(const ProductText &p) override
    {
        sqlite3_stmt *s = m_insert.get();
        text(s, 1, p.id);
        text(s, 3, p.name);
        if (p.productNumber)
            sqlite3_bind_int64(s, 4, *p.productNumber);
        else
            sqlite3_bind_null(s, 4);
        text(s, 5, p.article);
        text(s, 6, p.barcode);
        text(s, 7, p.unit);
        text(s, 8, p.imageUrl);
        sqlite3_bind_double(s, 9, p.salePrice);
        sqlite3_bind_double(s, 10, p.retailPrice);
        sqlite3_bind_double(s, 11, p.available);
        text(s, 12, p.currency);
        text(s, 13, p.groupId);
        text(s, 14, p.groupName);
        check(sqlite3_step(s));
        sqlite3_reset(s);
    }

private:
    struct Finalize
    {
        void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
    };

    void check(int code) const
    {
        if (code != SQLITE_OK && code != SQLITE_DONE)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db.getHandle())),
                                sqlite3_extended_errcode(m_db.getHandle()));
    }
    void text(sqlite3_stmt *s, int i, std::string_view v) const
    {
        check(sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8));
    }
    void text(sqlite3_stmt *s, int i, const std::optional<std::string_view> &v) const
    {
        if (v)
            text(s, i, *v);
        else
            sqlite3_bind_null(s, i);
    }

    SQLite::Database &m_db;
    std::string m_point;
    std::unique_ptr<sqlite3_stmt, Finalize> m_insert;
    std::unique_ptr<sqlite3_stmt, Finalize> m_delete;
    std::unique_ptr<sqlite3_stmt, Finalize> m_others;
    std::unique_ptr<sqlite3_stmt, Finalize> m_deleteAll;
};

// Rows travel from the reading thread to the database's in a ring of
// batches, so the reader keeps only a few batches ahead of the write. A row's
// text stays where the producer put it until flush() or the end of the
// producer: batches hold views, no copies.
class RowHandOff final : public ProductWriter
{
public:
    // Thrown into the producer once the write has failed: nothing it adds
    // would be written.
    struct Stopped
    {
    };

    RowHandOff()
    {
        for (Batch &b : m_ring)
            b.rows.reserve(kRows);
    }

    // The reading side.
    void add(const ProductText &row) override
    {
        Batch &b = m_ring[m_filled % kSlots];
        b.rows.push_back(row);
        if (b.rows.size() == kRows)
            handOver();
    }
    void clear() override
    {
        Batch &b = m_ring[m_filled % kSlots];
        b.rows.clear();
        b.clearFirst = true;
    }
    void flush() override
    {
        handOver();
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_stopped || m_written == m_filled; });
        if (m_stopped)
            throw Stopped{};
    }
    // Last call of the reading side: the rows it still holds go over when it
    // finished well.
    void finish(bool readable, std::exception_ptr error)
    {
        if (readable && !error) {
            try {
                handOver();
            } catch (const Stopped &) {
            }
        }
        std::lock_guard lock(m_lock);
        m_readable = readable;
        m_error = error;
        m_finished = true;
        m_changed.notify_all();
    }

    // The writing side: the point's old rows go, then each batch reaches
    // `to` in order until the reader finished. A failure stops the reader and
    // waits for it, so nothing it holds is still in use when the write unwinds.
    template <typename Sink> void writeAll(Sink &to)
    {
        try {
            to.clear();
            for (;;) {
                {
                    std::unique_lock lock(m_lock);
                    m_changed.wait(lock, [this] { return m_written < m_filled || m_finished; });
                    // A refused read is rolled back: what it handed over need not be written.
                    if (m_written == m_filled || (m_finished && (m_error || !m_readable)))
                        break;
                }
                const Batch &b = m_ring[m_written % kSlots];
                if (b.clearFirst)
                    to.clear();
                for (const ProductText &row : b.rows)
                    to.add(row);
                std::lock_guard lock(m_lock);
                ++m_written;
                m_changed.notify_all();
            }
        } catch (...) {
            std::unique_lock lock(m_lock);
            m_stopped = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_finished; });
            throw;
        }
    }
    // After writeAll(): whether the producer took its rows, or what it threw.
    bool readable() const { return m_readable; }
    std::exception_ptr error() const { return m_error; }

private:
    static constexpr size_t kSlots = 8;
    static constexpr size_t kRows = 512;

    struct Batch
    {
        std::vector<ProductText> rows;
        bool clearFirst = false;
    };

    // The filling batch goes to the writer and the next free one is taken.
    void handOver()
    {
        const Batch &b = m_ring[m_filled % kSlots];
        if (b.rows.empty() && !b.clearFirst)
            return;
        std::unique_lock lock(m_lock);
        if (m_stopped)
            throw Stopped{};
        ++m_filled;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_stopped || m_filled - m_written < kSlots; });
        if (m_stopped)
            throw Stopped{};
        lock.unlock();
        Batch &next = m_ring[m_filled % kSlots];
        next.rows.clear();
        next.clearFirst = false;
    }

    std::array<Batch, kSlots> m_ring;
    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_filled = 0;  // batches handed over; the reader fills the next one
    size_t m_written = 0; // batches the writer is done with
    bool m_stopped = false;
    bool m_finished = false;
    bool m_readable = false;
    std::exception_ptr m_error;
};

} // namespace

QCoro::Task<> AppDatabase::replaceProductsFrom(QString pointId, ProductProducer produce)
{
    return run<void>([this, pointId, produce = std::move(produce)](SQLite::Database &db) {
        SQLite::Transaction tx(db);
        {
            StatementProductWriter writer(db, pointId);
            // The reply is read beside the write: the old rows go while the
            // reader checks the body, and each batch is written while the
            // next is read.
            RowHandOff handOff;
            m_reading.start([&handOff, &produce] {
                bool readable = false;
                std::exception_ptr error;
                try {
                    readable = produce(handOff);
                } catch (const RowHandOff::Stopped &) {
                } catch (...) {
                    error = std::current_exception();
                }
                handOff.finish(readable, error);
            });
            handOff.writeAll(writer);
            if (handOff.error())
                std::rethrow_exception(handOff.error());
            if (!handOff.readable())
                throw DatabaseError(QStringLiteral("The catalogue could not be read"));
        }
        tx.commit();
        // The write filled the page cache with both catalogues; later reads
        // fill it again with what they need.
        db.exec("PRAGMA shrink_memory;");
    });
}

QCoro::Task<int> AppDatabase::pendingCount()
{
    return run<int>([](SQLite::Database &db) {
        SQLite::Statement q(db, "SELECT COUNT(*) FROM pending_sales");
        return q.executeStep() ? q.getColumn(0).getInt() : 0;
    });
}

QCoro::Task<QList<PendingSale>> AppDatabase::allPending()
{
    return run<QList<PendingSale>>([](SQLite::Database &db) {
        // rowid keeps sales of the same second in the order they were stored.
        SQLite::Statement q(db, "SELECT * FROM pending_sales ORDER BY created_at ASC, rowid ASC");
        return readAll<PendingSale>(q, "pending_sales", saleColumns);
    });
}

QCoro::Task<> AppDatabase::deletePending(QString localId)
{
    return run<void>([localId](SQLite::Database &db) {
        DurableWrites durable(db);
        SQLite::Statement q(db, "DELETE FROM pending_sales WHERE local_id = ?");
        bind(q, 1, localId);
        q.exec();
    });
}

QCoro::Task<> AppDatabase::parkPending(QString localId)
{
    return run<void>([localId](SQLite::Database &db) {
        DurableWrites durable(db);
        SQLite::Statement q(db, "UPDATE pending_sales SET parked_at = ? WHERE local_id = ?");
        bind(q, 1, QDateTime::currentDateTimeUtc());
        bind(q, 2, localId);
        q.exec();
    });
}
