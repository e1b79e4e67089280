#pragma once

#include "backoffice/reply.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <optional>

class AppContext;

// The AI import page: a product from one photo, many products from a photo
// of a supplier's list, or photos attached to the products they show. Each
// flow sends its photos to the back office's recognition and keeps the page
// busy meanwhile; leaving the page ends a flow quietly.
class AiImportScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString busyText READ busyText NOTIFY changed)
public:
    static constexpr int kPhotoQuality = 85;
    static constexpr int kPhotoMaxWidth = 1600;
    // Several photos are kept as close to the original as the re-encoding allows.
    static constexpr int kManyQuality = 100;

    using ScreenState::ScreenState;
    ~AiImportScreenState() override { endAlive(); }

    bool busy() const { return m_busy; }
    QString busyText() const { return m_busyText; }

    static QUrl screenUrl();
    static QUrl sourceSheetUrl();
    static QUrl listPreviewUrl();
    static QUrl matchResultUrl();

    Q_INVOKABLE void fromImage() { fromImageTask(); }
    Q_INVOKABLE void fromList() { fromListTask(); }
    Q_INVOKABLE void matchImages() { matchImagesTask(); }
    QCoro::Task<> fromImageTask();
    QCoro::Task<> fromListTask();
    QCoro::Task<> matchImagesTask();

Q_SIGNALS:
    void changed();

private:
    // One photo from the camera or the gallery; none when the user backed out.
    QCoro::Task<std::optional<QString>> pickOne();
    // One picked photo sent for recognition under the busy overlay; none when
    // nothing was picked or the page went meanwhile.
    struct Recognised
    {
        QString path;
        WriteResult result;
    };
    QCoro::Task<std::optional<Recognised>> recognise(QString task, QString busyText);
    void setBusy(bool busy, const QString &text = {});

    bool m_busy = false;
    QString m_busyText;
};
