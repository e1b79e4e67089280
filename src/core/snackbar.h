#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>

class AppContext;

// Short messages at the bottom of the window, one at a time in the order
// they were asked for. Anything may call show(); the window renders `text`
// while `shown` is set.
class Snackbar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
public:
    static constexpr int kDefaultMs = 4000;

    explicit Snackbar(AppContext &ctx);
    static Snackbar *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void show(const QString &text, int ms = kDefaultMs);
    // Hides the current message early; the next one, if any, follows.
    Q_INVOKABLE void dismiss();

    QString text() const { return m_text; }
    bool shown() const { return m_shown; }
    int pending() const { return int(m_queue.size()); }
    // How long the message on show stays.
    int shownMs() const { return m_shownMs; }
    // Every text asked for, oldest first (the last kHistory): what was said
    // stays readable after its message has gone.
    static constexpr int kHistory = 100;
    QStringList history() const { return m_history; }

Q_SIGNALS:
    void changed();

private:
    void next();

    struct Message
    {
        QString text;
        int ms;
    };
    std::deque<Message> m_queue;
    QTimer m_timer;
    QStringList m_history;
    QString m_text;
    bool m_shown = false;
    int m_shownMs = 0;
};
