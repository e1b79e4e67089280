#pragma once

#include "core/app_context.h"
#include "core/secret_backend.h"
#include "fake_back_office.h"
#include "test_container.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <type_traits>

// Waits for an event give up after 30 s instead of QtTest's 5 s: under the
// sanitizers, on a machine loaded by other builds, some events take longer.
// A wait still ends as soon as its event comes.
inline constexpr int kTryTimeoutMs = 30000;
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kTryTimeoutMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, kTryTimeoutMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kTryTimeoutMs)

// An AppContext wired to a FakeBackOffice on loopback, an in-memory secret
// store and a temporary folder.
class TestContext
{
public:
    explicit TestContext(bool tls = false);
    ~TestContext();

    // A new container over the same store and folders, as after a restart.
    void restart();

    AppContext &ctx() { return *context; }
    AppContext *operator->() { return context.get(); }

    FakeBackOffice server;
    QTemporaryDir dir;
    std::shared_ptr<MemorySecretBackend> secrets = std::make_shared<MemorySecretBackend>();
    // When set, the store uses this backend instead of `secrets`.
    std::shared_ptr<SecretBackend> backend;
    std::shared_ptr<FixedClock> clock;
    std::unique_ptr<AppContext> context;

    AppContext::Options options() const;

private:
    // Lets answers already on their way reach their coroutines before the
    // container goes: a coroutine waiting on a reply the container takes
    // down is never resumed and its frame is lost.
    void letRepliesLand();
};

// True once every event posted before the call has been handled: a zero
// timer posted now runs after all of them. Tests that prove something did
// not happen wait for this when the thing would have been posted at once.
inline bool eventsDrained()
{
    QObject guard;
    bool fired = false;
    QTimer::singleShot(0, &guard, [&fired] { fired = true; });
    return QTest::qWaitFor([&fired] { return fired; }, kTryTimeoutMs);
}

// True when the fake server holds back no answer and the client has no
// request open: whatever was sent has been answered and handled.
bool networkIdle(TestContext &t);
// No request of this container is still on its way.
bool networkIdle(AppContext &app);

// Waits until what was posted has run and every request has been answered
// and handled, then once more for a request that handling sent. Nothing is
// left in flight when the container goes.
void settleNetwork(TestContext &t);

// Waits for `url` to be the top route, then closes it with `result`, as the
// user would; false when it never came.
bool answer(TestContext &t, const QUrl &url, const QVariant &result);

// A picture of w x h in one colour, as PNG bytes (what a server sends).
QByteArray pngBytes(int w, int h, Qt::GlobalColor fill);

// How long await() lets a task run before it fails the test; far beyond any
// single step of the suite, so only a stuck coroutine reaches it.
inline constexpr std::chrono::milliseconds kAwaitTimeout{180000};

// Thrown by await() once it has recorded the failure, to end the test function.
struct AwaitTimedOut : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

namespace detail {
template <typename T> struct Awaited
{
    QEventLoop *loop = nullptr;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, int, T>> result;
};

// A coroutine of its own (not a capturing lambda) holding the state by
// shared pointer, so a task that finishes after a time-out writes nowhere stale.
template <typename T> QCoro::Task<> runAwaited(QCoro::Task<T> task, std::shared_ptr<Awaited<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            state->result.emplace(co_await std::move(task));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}
} // namespace detail

// Runs a task to completion in a nested event loop and passes on what it
// threw (QCoro::waitFor would lose the exception and never return). A task
// still running after `timeout` fails the test with a message at the
// caller's line instead of hanging until CTest's limit.
template <typename T>
T await(QCoro::Task<T> &&task, std::chrono::milliseconds timeout = kAwaitTimeout,
        std::source_location where = std::source_location::current())
{
    auto state = std::make_shared<detail::Awaited<T>>();
    auto running = detail::runAwaited<T>(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(timeout);
        state->loop = &loop;
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done) {
        const QByteArray message =
            "await: the task did not finish within " + QByteArray::number(qint64(timeout.count())) + " ms";
        QTest::qFail(message.constData(), where.file_name(), int(where.line()));
        throw AwaitTimedOut(message.toStdString());
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->result);
}
