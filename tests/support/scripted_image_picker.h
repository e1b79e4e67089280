#pragma once

#include "platform/image_picker.h"

#include <QStringList>
#include <optional>

// The image picker with the system's file dialog and the camera page
// replaced by scripted answers; the real re-encoding runs on what they give.
class ScriptedImagePicker : public ImagePicker
{
public:
    using ImagePicker::ImagePicker;

    bool hasCamera() const override { return camera; }
    QCoro::Task<std::optional<Picked>> pick(Source source, int quality, int maxWidth) override
    {
        asked << QStringLiteral("%1 %2 %3").arg(int(source)).arg(quality).arg(maxWidth);
        return ImagePicker::pick(source, quality, maxWidth);
    }

    bool camera = false;
    // What the file dialog answers (empty: cancelled) and what the camera
    // page gives (none: closed without a photo).
    QStringList files;
    std::optional<QString> photo;
    // "source quality maxWidth" of every pick().
    QStringList asked;

protected:
    QCoro::Task<QStringList> chooseFiles(bool many) override
    {
        QStringList chosen = many ? files : files.mid(0, 1);
        co_return chosen;
    }
    QCoro::Task<std::optional<QString>> takePhoto(QString) override
    {
        std::optional<QString> shot = photo;
        co_return shot;
    }
};
