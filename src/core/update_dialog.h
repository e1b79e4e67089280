#pragma once

#include "core/installer_download.h"
#include "core/update_service.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

class AppContext;

// Offers `info` in the update dialog on the window's route stack; completes
// when the dialog closes.
QCoro::Task<> showUpdateDialog(AppContext &ctx, UpdateInfo info);

// The update dialog's state: the download with its progress and its error.
class UpdateDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UpdateInfo info READ info WRITE setInfo NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
public:
    explicit UpdateDialogState(QObject *parent = nullptr);

    UpdateInfo info() const { return m_info; }
    void setInfo(const UpdateInfo &info);
    bool downloading() const { return m_downloading; }
    double progress() const { return m_progress; }
    QString error() const { return m_error; }

    // Downloads and hands over the installer; a failure shows its text and
    // brings the buttons back.
    Q_INVOKABLE void start();
    // Stops the download and deletes what arrived; the buttons come back.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    // The hand-over is done and the app is ending: the dialog closes.
    void finished();

private:
    QCoro::Task<> run();

    UpdateInfo m_info;
    bool m_downloading = false;
    double m_progress = 0;
    QString m_error;
    std::shared_ptr<DownloadCancel> m_cancel;
};

// "Check for updates" as the account and settings pages run it: a snack bar
// while it checks, then either the dialog or "you are up to date". Nothing is
// shown once the page that owns this object has gone.
class UpdateCheckAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit UpdateCheckAction(QObject *parent = nullptr);

    bool running() const { return m_running; }
    Q_INVOKABLE void run();

Q_SIGNALS:
    void runningChanged();

private:
    QCoro::Task<> check();

    bool m_running = false;
};
