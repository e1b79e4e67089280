#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

class AppContext;

// Where a picture comes from: the camera where the platform has one, or a
// file chosen by the user. The picture is handed on as a new JPEG file no
// wider than asked, so uploads stay small.
class ImageSource : public QObject
{
    Q_OBJECT
public:
    enum Source { Camera, Gallery };
    Q_ENUM(Source)

    struct Picked
    {
        // Empty when the chosen file could not be read as a picture.
        QString path;
    };

    explicit ImageSource(AppContext &ctx);

    virtual bool hasCamera() const;
    // None when the user cancelled; `quality` is the JPEG quality (0-100).
    virtual QCoro::Task<std::optional<Picked>> pick(Source source, int quality, int maxWidth);

    // The picture at `path`, scaled down to `maxWidth` when wider and saved
    // as a JPEG in `folder`; the new file's path, or empty when unreadable.
    static QString prepare(const QString &path, const QString &folder, int quality, int maxWidth);

private:
    AppContext &m_ctx;
};
