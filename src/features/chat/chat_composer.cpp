// The composer's media side: the attach sheet, photos with a caption,
// videos, voice recording with the hold-and-lock record button, and the
// upload that every media message goes through.
#include "backoffice/chat_repository.h"
#include "core/app_config.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "features/chat/chat_conversation_screen_state.h"
#include "platform/file_picker.h"
#include "platform/image_picker.h"
#include "platform/url_opener.h"
#include "platform/voice_recorder.h"
#include "ui/media.h"

#include <QDateTime>
#include <QPointer>

namespace {
QString composerTempFolder(const AppContext &ctx)
{
    return ctx.tempFolder();
}

const QStringList kVideoExtensions{QStringLiteral("mp4"),  QStringLiteral("mov"), QStringLiteral("m4v"),
                                   QStringLiteral("webm"), QStringLiteral("mkv"), QStringLiteral("avi")};
} // namespace

ChatConversationScreenState::~ChatConversationScreenState()
{
    // Comes first, so that coroutines still suspended find the flag down when they resume and
    // leave the members alone.
    endAlive();
    m_ticker.stop();
    // An unfinished recording is abandoned with the screen.
    if (m_recording && container())
        container()->get<VoiceRecorder>().abandon();
}

QString ChatConversationScreenState::clockText(qint64 ms)
{
    // Negative lengths count as 0 and part seconds are cut off. 75,000 ms is 75 s and gives
    // "1:15"; 3,661,000 ms is 3661 s or 61 minutes, and the remainder by 60 gives "1:01", with the
    // hour dropped.
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg((seconds / 60) % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QUrl ChatConversationScreenState::attachSheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Chat/ChatAttachSheet.qml"));
}

QUrl ChatConversationScreenState::captionDialogUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Chat/ChatCaptionDialog.qml"));
}

QUrl ChatConversationScreenState::videoCaptureUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Ui/VideoCapture.qml"));
}

// Opens a link outside the app and returns false when it is refused. If imageUrl yields nothing,
// the text is parsed as it came; strict parsing and the scheme test then let only http and https
// links reach the opener.
bool ChatConversationScreenState::openMedia(const QString &url)
{
    const QString link = AppConfig::imageUrl(url.trimmed(), ctx().baseUrl());
    const QUrl parsed(link.isEmpty() ? url : link, QUrl::StrictMode);
    if (!parsed.isValid() ||
        (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https")))
        return false;
    return ctx().get<UrlOpener>().open(parsed);
}

void ChatConversationScreenState::setUploading(bool on)
{
    // The signal goes out only on a real change. The flag itself is what keeps other recordings
    // and picks from starting during an upload.
    if (m_uploading == on)
        return;
    m_uploading = on;
    Q_EMIT composerChanged();
}

void ChatConversationScreenState::toggleRecordMode()
{
    // The mode stays fixed while recording or uploading, so the button cannot change its meaning
    // in mid-hold.
    if (m_recording || m_uploading)
        return;
    m_recordMode = m_recordMode == QLatin1String("voice") ? QStringLiteral("video") : QStringLiteral("voice");
    Q_EMIT composerChanged();
}

// Video mode opens the capture page at once and has no hold phase; only voice goes on to holdMoved
// and holdReleased. Pressing again during a locked recording does nothing in either mode.
void ChatConversationScreenState::holdStarted()
{
    if (m_uploading)
        return;
    if (m_recordMode == QLatin1String("video")) {
        if (!m_recording)
            pickVideo(true);
        return;
    }
    startVoice();
}

void ChatConversationScreenState::holdMoved(double upward)
{
    // The finger must pass kLockPx; reaching it exactly does not lock. Once locked, further
    // movement is ignored until the recording ends.
    if (!m_recording || m_locked || upward <= kLockPx)
        return;
    m_locked = true;
    Q_EMIT composerChanged();
}

void ChatConversationScreenState::holdReleased()
{
    // Letting go sends an unlocked recording. A locked one runs on until finishVoice is called
    // some other way.
    if (m_recording && !m_locked)
        finishVoice(true);
}

void ChatConversationScreenState::startVoice()
{
    if (m_recording)
        return;
    VoiceRecorder &recorder = ctx().get<VoiceRecorder>();
    if (!recorder.microphoneGranted()) {
        snack(kNoMicrophoneText);
        return;
    }
    const QString folder = composerTempFolder(ctx());
    // The time in milliseconds keeps the file names of successive recordings apart.
    const QString path = folder + QStringLiteral("/voice_") +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".m4a");
    // The recorder is told to abandon the failed start, and m_recording is still false here, so
    // the next hold can try again.
    if (!recorder.start(path)) {
        recorder.abandon();
        snack(kNoMicrophoneText);
        return;
    }
    // All recording fields are set before composerChanged, so whoever reads them on the signal
    // sees one consistent state.
    m_elapsedMs = 0;
    m_ticker.start();
    m_recording = true;
    m_locked = false;
    Q_EMIT composerChanged();
}

void ChatConversationScreenState::voiceTick()
{
    if (!m_recording)
        return;
    // The length is counted in ticks and not taken from a clock, so it grows in steps of
    // kRecordTick and both the shown and the sent length are multiples of it.
    m_elapsedMs += std::chrono::milliseconds(kRecordTick).count();
    Q_EMIT composerChanged();
}

QCoro::Task<> ChatConversationScreenState::finishVoice(bool send)
{
    if (!m_recording)
        co_return;
    // The ticker stops first so the length sent is the one shown.
    m_ticker.stop();
    // The length is saved and the state cleared before the first suspension. A second call made
    // while the recorder is stopping therefore returns at the check above and cannot send the
    // recording twice.
    const qint64 elapsed = m_elapsedMs;
    m_recording = false;
    m_locked = false;
    m_elapsedMs = 0;
    Q_EMIT composerChanged();
    const auto alive = this->alive();
    // The recorder is stopped even when `send` is false; cancelling only skips the upload.
    const std::optional<QString> path = co_await ctx().get<VoiceRecorder>().stop();
    // A recording shorter than kMinVoiceMs is dropped silently, so a mere tap sends nothing; one
    // of exactly that length is sent.
    if (!alive || !send || !path || elapsed < kMinVoiceMs)
        co_return;
    const QString file = *path;
    const QString mimeType = QStringLiteral("audio/mp4");
    const QString kind = QStringLiteral("VOICE");
    const std::optional<QString> noCaption;
    const std::optional<qint64> durationMs = elapsed;
    co_await uploadAndSend(file, mimeType, kind, noCaption, durationMs);
}

QCoro::Task<> ChatConversationScreenState::pickMediaTask()
{
    // The sheet may open over a locked recording but not over a held one. While recording goes on,
    // only the two image choices lead anywhere, because pickVideo returns at once.
    if (m_uploading || (m_recording && !m_locked))
        co_return;
    const auto alive = this->alive();
    const QVariantMap props{{QStringLiteral("cameraAvailable"), ctx().get<ImagePicker>().hasCamera()}};
    const QUrl sheet = attachSheetUrl();
    const RouteAnswer<int> choice = co_await open<int>(sheet, props, Navigator::Sheet);
    if (!alive || !choice)
        co_return;
    // The numbers are the sheet's answers and must keep step with it; others are ignored.
    switch (*choice) {
    case 0:
        co_await pickVideo(true);
        break;
    case 1:
        co_await pickVideo(false);
        break;
    case 2:
        co_await pickImage(ImagePicker::Camera);
        break;
    case 3:
        co_await pickImage(ImagePicker::Gallery);
        break;
    default:
        break;
    }
}

QCoro::Task<> ChatConversationScreenState::pickVideo(bool camera)
{
    if (m_uploading || m_recording)
        co_return;
    // Taken before either branch suspends. Until it is tested further down, only the local path is
    // written.
    const auto alive = this->alive();
    std::optional<QString> path;
    if (camera) {
        const QVariantMap props{{QStringLiteral("folder"), composerTempFolder(ctx())},
                                {QStringLiteral("live"), true}};
        const QUrl page = videoCaptureUrl();
        const RouteAnswer<QString> shot = co_await open<QString>(page, props, Navigator::Page);
        if (shot && !shot->isEmpty())
            path = *shot;
    } else {
        const QString label = QStringLiteral("Video");
        const QStringList extensions = kVideoExtensions;
        path = co_await ctx().get<FilePicker>().pickFile(label, extensions);
    }
    // Leaving the camera page or the file picker without a result ends here without a message.
    if (!alive || !path || path->isEmpty())
        co_return;
    const QString file = *path;
    const QString mimeType = QStringLiteral("video/mp4");
    const QString kind = QStringLiteral("VIDEO");
    const std::optional<QString> noCaption;
    const std::optional<qint64> noDuration;
    co_await uploadAndSend(file, mimeType, kind, noCaption, noDuration);
}

QCoro::Task<> ChatConversationScreenState::pickImage(int source)
{
    if (m_uploading)
        co_return;
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const int quality = kImageQuality;
    const int maxWidth = kImageMaxWidth;
    const std::optional<ImagePicker::Picked> picked =
        co_await ctx->get<ImagePicker>().pick(ImagePicker::Source(source), quality, maxWidth);
    if (!alive || !picked)
        co_return;
    // A picture that was chosen but cannot be read gets a message, whereas a cancelled pick ends
    // silently above.
    if (picked->unreadable()) {
        snack(kMediaFailedText);
        co_return;
    }
    const QVariantMap props{{QStringLiteral("imageUrl"), localFileUrl(picked->path)}};
    const QUrl dialog = captionDialogUrl();
    // The raw answer is kept instead of using open<QString>, because its type matters: a string
    // means send, even an empty one, and anything else means the dialog was closed.
    const QVariant shown = co_await ctx->get<Navigator>().push(dialog, props, Navigator::Dialog);
    const QVariant answer = Navigator::plain(shown);
    // Closed without "Yuborish": nothing is sent.
    if (!alive || answer.typeId() != QMetaType::QString)
        co_return;
    const QString caption = answer.toString().trimmed();
    const QString file = picked->path;
    const QString mimeType = QStringLiteral("image/jpeg");
    const QString kind = QStringLiteral("IMAGE");
    // A caption of nothing but spaces is trimmed to empty and sent as no caption.
    const std::optional<QString> text = caption.isEmpty() ? std::nullopt : std::optional<QString>(caption);
    const std::optional<qint64> noDuration;
    co_await uploadAndSend(file, mimeType, kind, text, noDuration);
}

// Uploads the file, then sends a message that points to it. The parameters are taken by value so
// that they live in the coroutine's frame and outlast the caller's own variables across the
// suspensions.
QCoro::Task<> ChatConversationScreenState::uploadAndSend(QString path, QString mimeType, QString kind,
                                                         std::optional<QString> caption,
                                                         std::optional<qint64> durationMs)
{
    // Set before the first suspension, so a second upload cannot slip in through the pickers or
    // the record button.
    setUploading(true);
    const auto alive = this->alive();
    // Copied so that the upload and the message go to the same channel.
    const QString channel = m_channelId;
    const ActionKey uploadKey;
    const std::optional<ChatUpload> upload =
        co_await ctx().get<ChatRepository>().uploadChatMedia(channel, path, mimeType, uploadKey);
    if (!alive)
        co_return;
    if (!upload) {
        setUploading(false);
        snack(kMediaFailedText);
        co_return;
    }
    const ChatMediaMessage message{upload->mediaType, upload->url, durationMs, kind, caption};
    // A key of its own, as uploading and sending are two separate writes.
    const ActionKey sendKey;
    const bool sent = co_await ctx().get<ChatRepository>().sendMedia(channel, message, sendKey);
    if (!alive)
        co_return;
    // Cleared before the reload, so the composer is free again without waiting for the messages to
    // be read.
    setUploading(false);
    // A refused message after a good upload is a failure too: silence would
    // read as sent.
    if (!sent)
        snack(kMediaFailedText);
    // The conversation is read again and scrolled down after a refused message too, not just after
    // a sent one.
    co_await load(true);
    if (!alive)
        co_return;
    Q_EMIT scrollToBottom();
}
