#pragma once

#include <QMutex>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <memory>

class AppContext;

// Notices the user must read, such as queued sales lost with the local
// database: each stays on screen until the user acknowledges it. They are
// kept in a small file in the data folder, apart from the database, so a
// restart before the acknowledgement shows them again, even when the
// database has gone again meanwhile.
class StandingNotices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Oldest first; empty when nothing waits for the user.
    Q_PROPERTY(QStringList texts READ texts NOTIFY changed)
public:
    static constexpr auto kFileName = "notices.json";

    // The notices on disk. Shared with writers on other threads, so it
    // outlives whichever of them goes first.
    class Kept
    {
    public:
        explicit Kept(QString path);
        // Kept on disk when this returns true (shown all the same when false).
        bool add(const QString &text);
        QStringList texts() const;
        // Forgets the first `n`.
        void drop(qsizetype n);

    private:
        bool save() const;

        const QString m_path;
        mutable QMutex m_lock;
        QStringList m_texts;
    };

    explicit StandingNotices(AppContext &ctx);
    static StandingNotices *create(QQmlEngine *, QJSEngine *);

    std::shared_ptr<Kept> kept() const { return m_kept; }
    // Keeps `text` and shows it.
    void add(const QString &text);

    QStringList texts() const { return m_shown; }
    // The user has read what is shown: it is forgotten, here and on disk.
    Q_INVOKABLE void acknowledge();
    // Shows what is kept now, after a writer on another thread added to it.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<Kept> m_kept;
    QStringList m_shown;
};
