#include "data/db/product_hand_off.h"

#include "data/db/database_error.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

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
    // A batch stays under the allocator's mmap threshold (64 KiB in the
    // app): it is then taken from the heap, warm, instead of mapped fresh
    // for every sync.
    static constexpr size_t kRows = (56 * 1024) / sizeof(ProductText);
    static constexpr size_t kSlots = 16;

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

void writeCatalogueFrom(SQLite::Database &db, const QString &pointId, QThreadPool &reading,
                        const std::function<bool(ProductWriter &)> &produce)
{
    StatementProductWriter writer(db, pointId);
    // The reply is read beside the write: the old rows go while the
    // reader checks the body, and each batch is written while the
    // next is read.
    RowHandOff handOff;
    reading.start([&handOff, &produce] {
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
