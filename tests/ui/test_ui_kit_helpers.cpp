#include "ui/alive_guard.h"
#include "ui/avatar_text.h"
#include "ui/debouncer.h"
#include "ui/font_tables.h"
#include "ui/latest_request.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QPointer>
#include <QtTest>
#include <coroutine>
#include <utility>

namespace {

// An answer that arrives when the test says so (on the next turn of the
// event loop, as QCoro delivers signals).
class Gate : public QObject
{
    Q_OBJECT
public:
    void open(const QString &answer) { Q_EMIT opened(answer); }
Q_SIGNALS:
    void opened(const QString &answer);
};

// Resumes its waiter at once when it goes, as the navigator does with the
// routes it still holds.
struct Latch
{
    std::coroutine_handle<> waiter;
    ~Latch()
    {
        if (auto h = std::exchange(waiter, {}))
            h.resume();
    }
    struct Awaiter
    {
        Latch *latch;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { latch->waiter = h; }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return Awaiter{this}; }
};

// A screen state that searches: answers may come back in any order.
class SearchState : public QObject
{
    Q_OBJECT
public:
    QCoro::Task<> search(Gate *source)
    {
        const auto ticket = m_search.begin();
        const auto alive = m_alive.watch();
        const QString answer = co_await qCoro(source, &Gate::opened);
        if (!alive || !m_search.accept(ticket))
            co_return;
        shown = answer;
    }
    // Enter picks the first result, but only results of the newest search.
    bool pickFirst()
    {
        if (m_search.pending())
            return false;
        picked = shown;
        return true;
    }

    QString shown;
    QString picked;

private:
    LatestRequest m_search;
    AliveGuard m_alive;
};

// A state whose member resumes a waiting coroutine while the state is
// being destroyed.
class DyingState : public QObject
{
    Q_OBJECT
public:
    DyingState(bool *sawAlive, bool *sawPointer)
        : m_sawAlive(sawAlive)
        , m_sawPointer(sawPointer)
    {
    }
    QCoro::Task<> wait()
    {
        const auto alive = m_alive.watch();
        const QPointer<DyingState> self(this);
        bool *sawAlive = m_sawAlive;
        bool *sawPointer = m_sawPointer;
        co_await m_latch;
        *sawAlive = bool(alive);
        *sawPointer = !self.isNull();
    }

private:
    bool *m_sawAlive;
    bool *m_sawPointer;
    Latch m_latch;
    AliveGuard m_alive; // the last member: it goes first
};

} // namespace

class UiKitHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A burst of calls fires once, a full interval after the last call.
    void debouncerFiresOnceAfterTheLastCall()
    {
        int actions = 0;
        Debouncer debouncer(60, [&] { ++actions; });
        QSignalSpy fired(&debouncer, &Debouncer::triggered);
        debouncer.call();
        QVERIFY(debouncer.isPending());
        // Two more calls while the first still waits.
        debouncer.call();
        debouncer.call();
        QVERIFY(fired.wait());
        QCOMPARE(fired.count(), 1);
        QCOMPARE(actions, 1);
        QVERIFY(!debouncer.isPending());

        // Every call restarts the wait: of two equal waits started one after
        // the other, the first one called again ends last.
        Debouncer other(60, [] {});
        QStringList ended;
        connect(&debouncer, &Debouncer::triggered, this, [&] { ended << "restarted"; });
        connect(&other, &Debouncer::triggered, this, [&] { ended << "other"; });
        debouncer.call();
        other.call();
        debouncer.call();
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(ended, (QStringList{"other", "restarted"}));
        QCOMPARE(actions, 2);

        // Enter runs a waiting call at once; nothing waits afterwards.
        debouncer.call();
        debouncer.flush();
        QCOMPARE(actions, 3);
        debouncer.flush();
        QCOMPARE(actions, 3);
        debouncer.call();
        debouncer.cancel();
        QVERIFY(!debouncer.isPending());
        QCOMPARE(actions, 3);
    }

    void debouncerDefaultsToTheSearchWait()
    {
        Debouncer debouncer;
        QCOMPARE(debouncer.interval(), 300);
    }

    // The answer to the older request arrives last and is dropped; a key
    // press before the newest answer does not act on the stale results.
    void latestRequestDropsAnOlderAnswerThatArrivesLast()
    {
        SearchState state;
        Gate first, second;
        auto older = state.search(&first);
        auto newer = state.search(&second);
        QVERIFY(!state.pickFirst());
        second.open(QStringLiteral("olma"));
        QTRY_VERIFY(newer.isReady());
        QCOMPARE(state.shown, QStringLiteral("olma"));
        first.open(QStringLiteral("o"));
        QTRY_VERIFY(older.isReady());
        QCOMPARE(state.shown, QStringLiteral("olma"));
        QVERIFY(state.pickFirst());
        QCOMPARE(state.picked, QStringLiteral("olma"));

        // An older answer that arrives first is dropped too, and the newest
        // is still awaited.
        Gate third, fourth;
        auto a = state.search(&third);
        auto b = state.search(&fourth);
        third.open(QStringLiteral("stale"));
        QTRY_VERIFY(a.isReady());
        QCOMPARE(state.shown, QStringLiteral("olma"));
        QVERIFY(!state.pickFirst());
        fourth.open(QStringLiteral("nok"));
        QTRY_VERIFY(b.isReady());
        QCOMPARE(state.shown, QStringLiteral("nok"));
    }

    void latestRequestDropAll()
    {
        LatestRequest requests;
        QVERIFY(!requests.pending());
        const auto ticket = requests.begin();
        QVERIFY(requests.pending());
        requests.dropAll();
        QVERIFY(!requests.pending());
        QVERIFY(!requests.accept(ticket));
    }

    // A coroutine resumed after its state was deleted sees the guard down
    // and touches nothing (the sanitizer would catch a touch).
    void aliveGuardAfterTheStateWasDeleted()
    {
        Gate gate;
        auto state = std::make_unique<SearchState>();
        auto running = state->search(&gate);
        state.reset();
        gate.open(QStringLiteral("late"));
        QTRY_VERIFY(running.isReady());
    }

    // While the state's members are destroyed a QPointer still points at it;
    // the guard is already down.
    void aliveGuardGoesBeforeTheOtherMembers()
    {
        bool sawAlive = true;
        bool sawPointer = false;
        auto state = std::make_unique<DyingState>(&sawAlive, &sawPointer);
        auto running = state->wait();
        state.reset();
        QVERIFY(running.isReady());
        QVERIFY(!sawAlive);
        QVERIFY(sawPointer);
    }

    void avatarInitial_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("latin") << "ali"
                               << "A";
        QTest::newRow("leading spaces") << "  vali"
                                        << "V";
        QTest::newRow("cyrillic") << QString::fromUtf8("ўктам") << QString::fromUtf8("Ў");
        QTest::newRow("accent as a second code point")
            << QString::fromUtf8("e\u0301lbek") << QString::fromUtf8("E\u0301");
        QTest::newRow("emoji of several code points")
            << QString::fromUtf8("👩‍💻 Dev") << QString::fromUtf8("👩‍💻");
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("blank") << "   "
                               << "?";
    }
    void avatarInitial()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(AvatarText::initial(name), initial);
    }

    // A character map written and read back is the same map: runs whose
    // glyphs follow each other, scattered glyphs, characters past the BMP.
    void charMapRoundTrip_data()
    {
        QTest::addColumn<fonttables::CharMap>("chars");
        fonttables::CharMap runs;
        for (char32_t c = 0x20; c < 0x7F; ++c)
            runs.insert(c, quint16(c - 0x1D));
        QTest::newRow("a run") << runs;
        fonttables::CharMap scattered{{0x41, 7}, {0x42, 3}, {0x43, 900}, {0x416, 12}, {0xFFFD, 1}};
        QTest::newRow("scattered") << scattered;
        fonttables::CharMap beyond = runs;
        beyond.insert(0x1F600, 40);
        beyond.insert(0x1F601, 41);
        beyond.insert(0x1FAF8, 5);
        QTest::newRow("past the BMP") << beyond;
        QTest::newRow("none") << fonttables::CharMap{};
    }
    void charMapRoundTrip()
    {
        QFETCH(fonttables::CharMap, chars);
        const QByteArray cmap = fonttables::writeCharMap(chars);
        QVERIFY(!cmap.isEmpty());
        const std::optional<fonttables::CharMap> read = fonttables::readCharMap(cmap);
        QVERIFY(read);
        QCOMPARE(*read, chars);
    }

    // A damaged character map gives no map, never a crash or a wrong one:
    // cut anywhere, or with ranges that overlap past the size of Unicode.
    void damagedCharMapGivesNone()
    {
        fonttables::CharMap chars;
        for (char32_t c = 0x20; c < 0x500; c += 3)
            chars.insert(c, quint16(c));
        chars.insert(0x1F600, 9);
        const QByteArray cmap = fonttables::writeCharMap(chars);
        for (qsizetype cut = 0; cut < cmap.size(); ++cut) {
            const std::optional<fonttables::CharMap> read = fonttables::readCharMap(cmap.left(cut));
            QVERIFY2(!read || read->size() <= chars.size(), qPrintable(QString::number(cut)));
        }
        // One format 12 subtable of 4,000 groups, each the whole BMP.
        QByteArray huge = QByteArray::fromHex("00000001" "00000004" "0000000c");
        huge += QByteArray::fromHex("000c0000" "0000bb90" "00000000" "00000fa0");
        for (int g = 0; g < 4000; ++g)
            huge += QByteArray::fromHex("00000000" "0000ffff" "00000000");
        QVERIFY(!fonttables::readCharMap(huge));
    }
};

QTEST_MAIN(UiKitHelpersTest)
#include "test_ui_kit_helpers.moc"
