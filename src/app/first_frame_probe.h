#pragma once

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <cstdio>

// Start-up marks for the start-up benchmark, printed on stdout as each is
// reached: "engine-ready", "root-object", then "first-frame <peak KiB>" after
// the first frame that shows the item named `target` uncovered, and the
// process quits.
// Header only: the benchmark's baselines use it without the app's libraries.
class FirstFrameProbe
{
public:
    // Off, it reports nothing and leaves the app running.
    explicit FirstFrameProbe(bool on = true)
        : m_on(on)
    {
    }
    // The app reports only when the benchmark asks it to.
    static bool requested() { return qEnvironmentVariableIsSet("DORVEXA_FIRST_FRAME_PROBE"); }

    void engineReady() const
    {
        if (m_on)
            mark("engine-ready");
    }

    // `cover`: the objectName of a popup whose visibility hides the target.
    bool watch(QQmlApplicationEngine &engine, const QString &target, const QString &cover = {})
    {
        const auto roots = engine.rootObjects();
        return watch(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first()), target, cover);
    }

    bool watch(QQuickWindow *window, const QString &target, const QString &cover = {})
    {
        if (!m_on)
            return true;
        if (!window)
            return false;
        mark("root-object");
        m_target = target;
        m_cover = cover;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this, window] {
            if (m_done || !shows(window))
                return;
            m_done = true;
            std::printf("first-frame %lld\n", peakKiB());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return true;
    }

private:
    static void mark(const char *what)
    {
        std::printf("%s\n", what);
        std::fflush(stdout);
    }

    // The peak resident size so far (Linux), 0 where unknown.
    static long long peakKiB()
    {
        long long kib = 0;
        if (FILE *status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::sscanf(line, "VmHWM: %lld", &kib) == 1)
                    break;
            }
            std::fclose(status);
        }
        return kib;
    }

    bool shows(QQuickWindow *window) const
    {
        if (!m_cover.isEmpty()) {
            const QObject *cover = window->findChild<QObject *>(m_cover);
            if (cover && cover->property("visible").toBool())
                return false;
        }
        return find(window->contentItem());
    }

    bool find(const QQuickItem *item) const
    {
        if (!item || !item->isVisible() || item->opacity() <= 0)
            return false;
        if (item->objectName() == m_target)
            return true;
        const auto children = item->childItems();
        for (const QQuickItem *child : children) {
            if (find(child))
                return true;
        }
        return false;
    }

    bool m_on;
    QString m_target;
    QString m_cover;
    bool m_done = false;
};
