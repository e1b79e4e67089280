#pragma once

#include <memory>

// The alive guard of screen states and controllers: after every co_await a
// coroutine checks it before touching `this`, because the page (and so its
// state) may have closed while it waited.
//
//     class XScreenState : public QObject {
//         ...
//         AliveGuard m_alive; // the last member: it goes first
//     };
//     QCoro::Task<> XScreenState::load() {
//         const auto alive = m_alive.watch();
//         auto rows = co_await repo.rows();
//         if (!alive)
//             co_return;
//         ...
//     }
//
// Unlike a QPointer, which clears only in ~QObject after every member is
// gone, the guard turns false before the other members are destroyed, so a
// coroutine resumed by a member's destruction sees it too. A destructor whose
// body may resume coroutines calls end() first.
class AliveGuard
{
public:
    class Watch
    {
    public:
        explicit operator bool() const { return *m_alive; }

    private:
        friend class AliveGuard;
        explicit Watch(std::shared_ptr<const bool> alive)
            : m_alive(std::move(alive))
        {
        }
        std::shared_ptr<const bool> m_alive;
    };

    AliveGuard() = default;
    AliveGuard(const AliveGuard &) = delete;
    AliveGuard &operator=(const AliveGuard &) = delete;
    ~AliveGuard() { end(); }

    Watch watch() const { return Watch(m_alive); }
    void end() { *m_alive = false; }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
