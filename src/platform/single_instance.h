#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

// One running app per data folder. Two processes would each rewrite their own
// copy of the secure store, both send the offline queue and both could create
// a store key. The first start holds a lock on a file in the data folder and
// then listens on a local socket; a later start hands over to it (its window
// comes to the front) and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString dataDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the running app from now on.
    bool acquire();
    // Answers later starts from now on (after acquire()). The app listens
    // once its first frame is up: making the socket is a millisecond of the
    // start, and a start meanwhile waits for it.
    void listen();
    // Asks the running app to come to the front; false when it did not
    // answer within 3 seconds (stopped or hung, or never listening).
    bool handOver();

    // Told by a second start whose running app did not answer.
    static inline const QString kNotAnswering =
        QStringLiteral("DORVEXA allaqachon ishlayapti, lekin javob bermayapti");

    QString serverName() const { return m_serverName; }

Q_SIGNALS:
    // Another start asked this app to come to the front.
    void activated();

private:
    QString m_dataDir;
    QString m_serverName;
    class Lock;
    std::unique_ptr<Lock> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
