#pragma once

#include "media/gst_parts.h"

#include <QList>
#include <QPointer>
#include <QVideoSink>

// The capture of a call, teed to each peer connection: the microphone
// through the echo canceller, the camera with its preview. With the
// engine's test sources a tone and bars stand in for the devices, through
// the very same chain.
class GstLocalMedia final : public LocalMedia
{
public:
    explicit GstLocalMedia(std::shared_ptr<GstRtcEngine::Private> p);
    ~GstLocalMedia() override;

    // Builds and starts the chains; RtcError when one cannot be built (what
    // was built is dropped by stop()). Null devices take the test sources.
    void build(const MediaRequest &request, GstDevice *mic, GstDevice *camera);

    QString streamId() const override { return m_stream; }
    QList<Track> tracks() const override { return m_tracks; }
    void setEnabled(const QString &kind, bool on) override;
    bool enabled(const QString &kind) const override;
    void stop() override;
    bool stopped() const override { return m_stopped; }
    QCoro::Task<bool> switchCamera() override { co_return switchNow(); }
    void setPreviewSink(QObject *sink) override { m_preview = qobject_cast<QVideoSink *>(sink); }

    GstElement *audioTee() const { return m_stopped ? nullptr : m_audioTee; }
    // The microphone starts once its tee feeds a connection: a live source
    // started before the link is asked to renegotiate as it runs.
    void startAudio();
    GstElement *videoTee() const { return m_stopped ? nullptr : m_videoTee; }

private:
    void buildAudio(GstDevice *mic);
    void buildVideo(GstDevice *camera);
    // Elements this capture owns; dropped when it stops.
    GstElement *own(GstElement *e);
    // The next camera the computer has, in place of the one in use.
    bool switchNow();

    std::shared_ptr<GstRtcEngine::Private> m_p;
    gstcall::BridgeRef m_bridge;
    QString m_stream;
    QList<Track> m_tracks;
    QList<GstElement *> m_own;
    GstElement *m_echoProbe = nullptr;
    GstElement *m_volume = nullptr;
    GstElement *m_audioTee = nullptr;
    GstElement *m_audioSource = nullptr;
    bool m_audioStarted = false;
    GstElement *m_balance = nullptr;
    GstElement *m_videoTee = nullptr;
    GstElement *m_videoSource = nullptr;
    GstElement *m_videoConvert = nullptr;
    gstcall::GstRef<GstDevice> m_camera;
    QPointer<QVideoSink> m_preview;
    bool m_audioOn = true;
    bool m_videoOn = true;
    bool m_stopped = false;
};
