#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class AppContext;
class QQuickItem;

// Pictures for uploads: one or several files chosen by the user, or a photo
// from the camera where the computer has one. Every picture is handed on as
// a new JPEG file at the quality and the greatest width the caller gives
// (80 %/800 px for avatars, 85 %/1600 px for products...), encoded off the
// UI thread. Tests provide a scripted picker through AppContext::provide.
class ImagePicker : public QObject
{
    Q_OBJECT
public:
    enum Source { Camera, Gallery };
    Q_ENUM(Source)

    struct Picked
    {
        // The new JPEG; empty when the chosen file could not be read as a
        // picture.
        QString path;
        bool unreadable() const { return path.isEmpty(); }
    };

    explicit ImagePicker(AppContext &ctx);

    // True when the computer has a camera to take a photo with. Answers at
    // once, as the sheets that ask show on the click: the media stack, which
    // looks at the devices, starts on a worker thread (seconds the first
    // time) while a capture page shows busy. Until a capture page has asked
    // it, the system's list of camera devices answers.
    virtual bool hasCamera() const;
    // None when the user cancelled; `quality` is the JPEG quality (0-100).
    virtual QCoro::Task<std::optional<Picked>> pick(Source source, int quality, int maxWidth);
    // Several files at once, in the order chosen; empty when cancelled.
    virtual QCoro::Task<QList<Picked>> pickMany(int quality, int maxWidth);
    // A video from the camera's capture page, saved in `folder`; none when
    // the page was left without one. Without a camera the page says so.
    virtual QCoro::Task<std::optional<QString>> recordVideo(QString folder);

    // The capture pages.
    static QUrl photoPage();
    static QUrl videoPage();

    // Re-encodes `path` on a worker thread as a JPEG in `folder`.
    static QCoro::Task<Picked> reencode(QString path, QString folder, int quality, int maxWidth);
    // The same on the calling thread: the new file's path, or empty.
    static QString prepare(const QString &path, const QString &folder, int quality, int maxWidth);

protected:
    // Whether the system lists a camera device, without the media stack.
    virtual bool camerasListed() const;
    // The files the user chose (one unless `many`); empty when cancelled.
    virtual QCoro::Task<QStringList> chooseFiles(bool many);
    // A photo taken on the capture page, saved in `folder`; none when the
    // page was closed without one.
    virtual QCoro::Task<std::optional<QString>> takePhoto(QString folder);

    AppContext &m_ctx;

private:
    QString workFolder() const;
    // Opens a capture page busy while lookForCamera() runs; the file the
    // page closed with, or none.
    QCoro::Task<std::optional<QString>> capture(QUrl page, QString folder);
    // Starts the media stack and looks for the camera off the UI thread,
    // then turns the page live where there is one.
    QCoro::Task<> lookForCamera(QPointer<QQuickItem> page);

    // What the capture page last found; none before it has looked.
    std::optional<bool> m_camera;
};
