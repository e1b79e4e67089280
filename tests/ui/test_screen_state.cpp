/*
 * Checks the behaviour screens inherit from their state base classes: starting once, ending the
 * alive guard in time, typed results from opened routes, snacks, read statuses and list loading.
 * Small subclasses make this observable: one forwards calls to the base and counts starts, one
 * keeps a coroutine suspended on its own member, and one loads a single row. Each test creates a
 * TestContext before its states, then reads the effects from the state itself or from the
 * Navigator and Snackbar of that container.
 */
#include "core/navigator.h"
#include "core/snackbar.h"
#include "snack_history.h"
#include "test_context.h"
#include "ui/list_screen_state.h"
#include "ui/screen_state.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <coroutine>

namespace {

// A state that counts its starts and lets the test open routes.
class ProbeState : public ScreenState
{
    Q_OBJECT
public:
    using ScreenState::ScreenState;
    // The body of the most derived destructor runs before any member is destroyed. Ending the
    // guard in the base destructor would be too late, since the members of the subclass are gone
    // by then.
    ~ProbeState() override { endAlive(); }

    int starts = 0;
    // R decides what awaiting the returned task gives: an optional for QString, int and
    // QVariantMap, a plain bool for bool.
    template <typename R> auto openAs(Routes::Route route, QVariantMap args = {})
    {
        return open<R>(route, std::move(args), Navigator::Dialog);
    }
    void say(const QString &text) { snack(text); }
    void read(bool empty) { readDone(empty); }
    // Passes on whether the failed read left earlier data on show: true after a read with rows,
    // false after none or an empty one.
    bool fail(const QString &text = kLoadFailedText) { return readFailed(text); }
    void load() { setLoading(true); }

protected:
    void started() override { ++starts; }
};

// Its destructor resumes whoever waits on it, as a pending reply or a
// dialog's waiter may.
struct Pending
{
    // Null until something awaits. There is room for one waiter, and a second co_await would
    // overwrite the first handle.
    std::coroutine_handle<> waiter;
    // Resumes synchronously, so the waiting coroutine runs on inside this destructor, in the
    // middle of the owner's destruction.
    ~Pending()
    {
        if (waiter)
            waiter.resume();
    }
    struct Awaiter
    {
        Pending *pending;
        // Never ready, so co_await suspends every time and the handle is sure to be stored.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { pending->waiter = h; }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return Awaiter{this}; }
};

// A state with such a member, and a coroutine suspended on it.
class WaitingState : public ScreenState
{
    Q_OBJECT
public:
    WaitingState(AppContext &ctx, std::shared_ptr<std::optional<bool>> seen)
        : ScreenState(ctx)
        , m_seen(std::move(seen))
    {
    }
    ~WaitingState() override { endAlive(); }

    // Runs at once up to the co_await and stays there until `m_pending` is destroyed. The guard is
    // taken before suspending and tested after, without going through `this`, which may no longer
    // be usable.
    QCoro::Task<> wait()
    {
        const auto alive = this->alive();
        auto seen = m_seen; // the frame's own: the state may be gone
        co_await m_pending;
        *seen = bool(alive);
        if (!alive)
            co_return;
        m_touched = true; // would write into a state half destroyed
    }

private:
    // Shared with the test so that the answer outlives the state. An empty optional means the
    // coroutine was never resumed; otherwise it holds whether the guard was still alive.
    std::shared_ptr<std::optional<bool>> m_seen;
    bool m_touched = false;
    // Declared last and therefore the first member destroyed, after the destructor body has called
    // `endAlive`.
    Pending m_pending;
};

// Named rows for the list base.
struct Name
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
public:
    QString text;
    friend bool operator==(const Name &, const Name &) = default;
};

class NamesState : public ListScreenState<Name>
{
    Q_OBJECT
public:
    using ListScreenState<Name>::ListScreenState;
    ~NamesState() override { endAlive(); }
    int loads = 0;
    // Never suspends, so the row is in place when the call returns and the test can count it
    // straight after `start`. The co_return is what makes this a coroutine.
    QCoro::Task<> load() override
    {
        ++loads;
        m_rows.replace({Name{QStringLiteral("a")}});
        co_return;
    }
};

} // namespace

class ScreenStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnceWithTheContainerOfItsEngine()
    {
        TestContext t;
        TestContext other; // the global one now: the page must not take it
        qmlRegisterType<ProbeState>("ScreenStateTest", 1, 0, "ProbeState");
        QQmlEngine engine;
        // Must come before the component creates the state, which has no constructor argument to
        // take its container from and finds it through the engine.
        t->attach(&engine);
        QQmlComponent component(&engine);
        component.setData("import ScreenStateTest\nProbeState {}", QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto *state = qobject_cast<ProbeState *>(made.get());
        QVERIFY2(state, qPrintable(component.errorString()));
        QCOMPARE(&state->ctx(), &t.ctx());
        // Creation from QML has already started the state, so the explicit call below must change
        // nothing. The state built directly in C++ stays at zero until `start` is called.
        QCOMPARE(state->starts, 1);
        state->start();
        QCOMPARE(state->starts, 1);

        ProbeState direct(other.ctx());
        QCOMPARE(direct.starts, 0);
        direct.start();
        direct.start();
        QCOMPARE(direct.starts, 1);
        QCOMPARE(&direct.ctx(), &other.ctx());
    }

    // A member's destructor resumes a coroutine of the state: it must find
    // the guard ended, not a state whose members are half gone (ASan).
    void guardEndsBeforeTheMembersGo()
    {
        TestContext t;
        auto seen = std::make_shared<std::optional<bool>>();
        auto state = std::make_unique<WaitingState>(t.ctx(), seen);
        auto waiting = state->wait();
        QVERIFY(!seen->has_value());
        // Destroys the state: the guard ends, then `m_pending` resumes the coroutine, which writes
        // false and returns without touching the state.
        state.reset();
        QVERIFY(seen->has_value());
        QCOMPARE(**seen, false);
    }

    void openGivesTheResultAsItsType_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QVariant>("asString");
        QTest::addColumn<QVariant>("asInt");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<bool>("asMap");
        QTest::newRow("closed") << QVariant() << QVariant() << QVariant() << false << false;
        QTest::newRow("text") << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("x")) << QVariant()
                              << false << false;
        // Numbers from script arrive as doubles, so 3.0 must be accepted as the int 3, yet not
        // turned into the string "3".
        QTest::newRow("script number") << QVariant(3.0) << QVariant() << QVariant(3) << false << false;
        QTest::newRow("true") << QVariant(true) << QVariant() << QVariant() << true << false;
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("k"), 1}}) << QVariant() << QVariant()
                             << false << true;
    }
    void openGivesTheResultAsItsType()
    {
        QFETCH(QVariant, result);
        QFETCH(QVariant, asString);
        QFETCH(QVariant, asInt);
        QFETCH(bool, asBool);
        QFETCH(bool, asMap);
        TestContext t;
        ProbeState state(t.ctx());
        auto &nav = t->get<Navigator>();

        auto text = state.openAs<QString>(Routes::ConfirmDialog);
        // One route is there from the beginning, and the dialog makes two.
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
        QCOMPARE(nav.routes().last().kind, Navigator::Dialog);
        // Popping hands the result to the open call, so it has to come before the await, which
        // would otherwise wait on a dialog nobody closes.
        nav.pop(result);
        const std::optional<QString> gotText = await(std::move(text));
        // An empty optional becomes an invalid QVariant, letting one column express both a value
        // and its absence.
        QCOMPARE(gotText ? QVariant(*gotText) : QVariant(), asString);

        auto number = state.openAs<int>(Routes::ConfirmDialog);
        nav.pop(result);
        const std::optional<int> gotNumber = await(std::move(number));
        QCOMPARE(gotNumber ? QVariant(*gotNumber) : QVariant(), asInt);

        auto flag = state.openAs<bool>(Routes::ConfirmDialog);
        nav.pop(result);
        // There is no optional here: a dialog closed without a result reads as false, the same as
        // a refusal.
        QCOMPARE(await(std::move(flag)), asBool);

        auto map = state.openAs<QVariantMap>(Routes::ConfirmDialog);
        nav.pop(result);
        QCOMPARE(await(std::move(map)).has_value(), asMap);
    }

    void snackShowsInTheContainersBar()
    {
        TestContext t;
        ProbeState state(t.ctx());
        state.say(QStringLiteral("Saqlandi"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Saqlandi"));
    }

    // The status a StateView shows through a first failed read, a retry that
    // finds nothing, one that finds rows and a refresh that fails.
    void readsEndInTheirStatus()
    {
        TestContext t;
        ProbeState state(t.ctx());
        QCOMPARE(state.status(), QString("loading"));
        // With nothing loaded yet the failure takes over the screen: the call returns false, the
        // text lands in `error`, and no snack is shown.
        QVERIFY(!state.fail(QStringLiteral("Hisobotni yuklab bo'lmadi")));
        QCOMPARE(state.status(), QString("failed"));
        QCOMPARE(state.error(), QStringLiteral("Hisobotni yuklab bo'lmadi"));
        QVERIFY(t->get<Snackbar>().history().isEmpty());

        state.load();
        QCOMPARE(state.status(), QString("loading")); // a retry's spinner over the error
        state.read(true);
        QCOMPARE(state.status(), QString("empty"));
        QCOMPARE(state.error(), QString());
        // An empty answer on show is not data to keep.
        QVERIFY(!state.fail());
        QCOMPARE(state.status(), QString("failed"));

        state.load();
        state.read(false);
        QCOMPARE(state.status(), QString("ready"));
        state.load();
        // Rows are on show now, so the call returns true, the status stays "ready", `error` stays
        // empty and the failure is told in a snack.
        QVERIFY(state.fail());
        QCOMPARE(state.status(), QString("ready"));
        QCOMPARE(state.error(), QString());
        QCOMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
    }

    void listLoadsOnStartAndOnReload()
    {
        TestContext t;
        NamesState state(t.ctx());
        // Construction alone loads nothing; `start` makes the first load and each `reload`
        // another.
        QCOMPARE(state.rows()->rowCount(), 0);
        state.start();
        QCOMPARE(state.loads, 1);
        QCOMPARE(state.records().rowCount(), 1);
        state.reload();
        QCOMPARE(state.loads, 2);
    }
};

// The included moc output has to be part of this same source file, because it refers to classes in
// the unnamed namespace.
QTEST_MAIN(ScreenStateTest)
#include "test_screen_state.moc"
