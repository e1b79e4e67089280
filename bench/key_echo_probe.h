#pragma once

// For bench_keystroke: a window that prints "window <X id>" once, then
// "shown <ns>" for the first frame after each key press that reaches it, in
// nanoseconds of the monotonic clock (the driver's clock too). A frame's sync
// runs on the UI thread's word, after the key has been handled there (its
// text edited, a list filtered), so the first frame whose sync begins after
// the press shows what the key changed.

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

class KeyEchoProbe final : public QObject
{
public:
    static bool requested() { return qEnvironmentVariableIsSet("DORVEXA_KEY_ECHO_PROBE"); }

    explicit KeyEchoProbe(QQuickWindow *window)
        : QObject(window)
    {
        window->installEventFilter(this);
        connect(
            window, &QQuickWindow::beforeSynchronizing, this,
            [this] {
                int pressed = 1;
                m_state.compare_exchange_strong(pressed, 2);
            },
            Qt::DirectConnection);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                int synced = 2;
                if (m_state.compare_exchange_strong(synced, 0)) {
                    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch());
                    std::printf("shown %lld\n", static_cast<long long>(ns.count()));
                    std::fflush(stdout);
                }
            },
            Qt::DirectConnection);
        // The driver closes the standard input when it is done.
        m_input = std::make_unique<QSocketNotifier>(0, QSocketNotifier::Read);
        connect(m_input.get(), &QSocketNotifier::activated, this, [this] {
            char c = 0;
            if (std::fread(&c, 1, 1, stdin) != 1) {
                m_input->setEnabled(false);
                QCoreApplication::quit();
            }
        });
        std::printf("window %llu\n", static_cast<unsigned long long>(window->winId()));
        std::fflush(stdout);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_state = 1;
        return false;
    }

private:
    std::atomic<int> m_state{0}; // 1: a key came, 2: a frame's sync began since
    std::unique_ptr<QSocketNotifier> m_input;
};
