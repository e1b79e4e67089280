#pragma once

#include "core/app_context.h"
#include "core/secret_backend.h"
#include "fake_back_office.h"

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>
#include <QTemporaryDir>

#include <memory>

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
    std::shared_ptr<FixedClock> clock;
    std::unique_ptr<AppContext> context;

    AppContext::Options options() const;
};

// Runs a task to completion in a nested event loop and passes on what it
// threw (QCoro::waitFor would lose the exception and never return).
template<typename T>
T await(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, int, T>> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}
