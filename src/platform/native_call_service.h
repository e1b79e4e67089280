#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class AppContext;

// What a native incoming-call screen is asked to show: the call, its texts,
// and the look each mobile platform gives it.
struct NativeCallRequest
{
    QString id;
    QString callerName;
    QString appName;
    int type = 0; // 1 video, 0 voice
    int durationMs = 0;
    QString acceptText;
    QString declineText;
    bool missedCallShown = false;
    QString missedCallSubtitle;
    // Handed back with the service's events.
    QVariantMap extra;

    struct Android
    {
        bool customNotification = false;
        bool showLogo = false;
        bool showCallId = false;
        QString ringtone;
        QString backgroundColor;
        QString actionColor;
        QString channelName;
        bool overLockScreen = false;
        bool operator==(const Android &) const = default;
    } android;

    struct Ios
    {
        QString handleType;
        bool supportsVideo = false;
        QString ringtone;
        bool operator==(const Ios &) const = default;
    } ios;

    bool operator==(const NativeCallRequest &) const = default;
};

// The platform's own incoming-call screen. The desktop has none: this form
// keeps each request and shows nothing, and a platform that has one puts
// its own in the container's place.
class NativeCallService : public QObject
{
    Q_OBJECT
public:
    explicit NativeCallService(AppContext &ctx);
    ~NativeCallService() override;

    virtual void showIncomingCall(const NativeCallRequest &request);

    const QList<NativeCallRequest> &requests() const { return m_requests; }

private:
    QList<NativeCallRequest> m_requests;
};
