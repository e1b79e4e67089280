#pragma once

#include "backoffice/records/chat_records.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <QVariant>
#include <chrono>

// One message as its bubble shows it.
struct ChatMessageRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(bool mine MEMBER mine CONSTANT)
    Q_PROPERTY(bool isCall MEMBER isCall CONSTANT)
    Q_PROPERTY(QString separator MEMBER separator CONSTANT)
    Q_PROPERTY(QString senderName MEMBER senderName CONSTANT)
    Q_PROPERTY(QString avatar MEMBER avatar CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString time MEMBER time CONSTANT)
    Q_PROPERTY(QVariantList reactions MEMBER reactions CONSTANT)
    Q_PROPERTY(QString media MEMBER media CONSTANT)
    Q_PROPERTY(QString mediaUrl MEMBER mediaUrl CONSTANT)
    Q_PROPERTY(QVariant durationMs MEMBER durationMs CONSTANT)
public:
    QString id;
    bool mine = false;
    bool isCall = false;
    QString separator;  // the day above this message; empty for none
    QString senderName; // others' name ("" for own messages)
    QString avatar;     // a link, or empty for the letter
    QString text;       // the call pill's words for a call message
    QString caption;    // the text again under a media body
    QString time;
    QVariantList reactions; // {emoji, label, mine} in the server's order
    // "VOICE", "VIDEO", "VIDEO_NOTE" or "IMAGE" when the message has a file
    // to show; empty for a text.
    QString media;
    QString mediaUrl;    // as the server wrote it
    QVariant durationMs; // undefined when the message gives none

    bool operator==(const ChatMessageRow &) const = default;
};
Q_DECLARE_METATYPE(ChatMessageRow)

// One chat channel: its messages, refreshed every 3 s, the view kept at the
// newest while the user is there, likes, reactions, deleting one's own
// messages, and the text composer.
class ChatConversationScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channelId MEMBER m_channelId NOTIFY argumentsChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY argumentsChanged)
    // Undefined for a group; the other person's state when opened otherwise.
    Q_PROPERTY(QVariant online MEMBER m_online NOTIFY argumentsChanged)
    Q_PROPERTY(bool isGroup MEMBER m_isGroup NOTIFY argumentsChanged)
    Q_PROPERTY(RecordListModelBase *messages READ messages CONSTANT)
    // The composer's text and whether it holds something to send.
    Q_PROPERTY(QString draft READ draft NOTIFY draftChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    // Where the list is: no list on screen yet, or its distance from the end.
    Q_PROPERTY(bool listAttached MEMBER m_listAttached)
    Q_PROPERTY(double distanceFromEnd MEMBER m_distanceFromEnd)
    // The composer's media side: a voice recording (locked or held), an
    // upload under way, and the record button's mode ("voice" or "video").
    Q_PROPERTY(bool recording READ recording NOTIFY composerChanged)
    // A held press waits for the media stack and the microphone to open.
    Q_PROPERTY(bool preparing READ preparing NOTIFY composerChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY composerChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY composerChanged)
    Q_PROPERTY(QString recordMode READ recordMode NOTIFY composerChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY composerChanged)
public:
    static constexpr std::chrono::seconds kRefreshInterval{3};
    // Within this distance of the end the user counts as being there.
    static constexpr double kAtEndPx = 80;
    static inline const QString kCallText = QStringLiteral("Qo'ng'iroqqa qo'shilish");
    static inline const QString kSendFailedText = QStringLiteral("Xabar yuborilmadi");

    explicit ChatConversationScreenState(QObject *parent = nullptr);
    explicit ChatConversationScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~ChatConversationScreenState() override;

    RecordListModel<ChatMessageRow> *messages() { return &m_messages; }
    const QTimer &refreshTimer() const { return m_refresh; }
    void setArguments(const QString &channelId, const QString &title, const QVariant &online, bool isGroup);

    QString draft() const { return m_draft; }
    bool canSend() const { return !m_draft.trimmed().isEmpty(); }
    Q_INVOKABLE void editDraft(const QString &text);

    void retry() override { load(false); }
    Q_INVOKABLE void send() { sendTask(); }
    Q_INVOKABLE void like(int index) { likeTask(index); }
    Q_INVOKABLE void react(int index, const QString &emoji) { reactTask(index, emoji); }
    Q_INVOKABLE void remove(int index) { removeTask(index); }
    // A voice or video call in this channel (the app bar and the call pill):
    // a new call id goes out as a CALL message, then the call page opens;
    // the conversation reloads quietly once it has closed.
    Q_INVOKABLE void startCall(bool video) { startCallTask(video); }
    void setViewPosition(bool attached, double distanceFromEnd);

    QCoro::Task<> load(bool silent);
    QCoro::Task<> sendTask();
    QCoro::Task<> likeTask(int index);
    QCoro::Task<> reactTask(int index, QString emoji);
    QCoro::Task<> removeTask(int index);
    QCoro::Task<> startCallTask(bool video);

    // Calendar days in the computer's zone: "Bugun", "Kecha", "5-mart",
    // "28-dekabr 2023" (another year), the long form also after today.
    static QString dayLabel(const QDate &day, const QDate &today);
    // "09:05" in the computer's zone; empty for a text that is no time.
    static QString timeOf(const QString &createdAt);
    static bool sameDay(const QString &a, const QString &b);
    static QList<ChatMessageRow> rowsOf(const QList<ChatMsg> &messages, const QDate &today);

    const QList<ChatMsg> &shown() const { return m_shown; }

    // Media, voice recording, scheduling and the group sheet.
    static constexpr std::chrono::seconds kRecordTick{1};
    // A finger moved further up than this locks the recording.
    static constexpr double kLockPx = 70;
    // Shorter recordings are dropped.
    static constexpr qint64 kMinVoiceMs = 700;
    static constexpr int kImageQuality = 80;
    static constexpr int kImageMaxWidth = 1600;
    static inline const QString kMediaFailedText = QStringLiteral("Media yuborilmadi");
    static inline const QString kNoMicrophoneText = QStringLiteral("Mikrofon uchun ruxsat kerak");

    bool recording() const { return m_recording; }
    bool preparing() const { return m_preparing; }
    bool locked() const { return m_locked; }
    bool uploading() const { return m_uploading; }
    QString recordMode() const { return m_recordMode; }
    qint64 elapsedMs() const { return m_elapsedMs; }
    QString elapsedText() const { return clockText(m_elapsedMs); }
    QTimer &recordTicker() { return m_ticker; }

    // Minutes within the hour and two-digit seconds: 75 s "1:15", 75 min "15:00".
    static QString clockText(qint64 ms);
    // A local day and time as the server takes it: UTC, milliseconds, "Z".
    static QString utcIso(const QDate &day, const QTime &time);
    // A scheduled moment in the computer's zone, "2025-03-05 09:30"; empty
    // for a text that is no time.
    static QString localMoment(const QString &iso);

    // The record button: a tap switches the mode while idle; a press starts
    // recording (or the camera in video mode); moving up locks; letting go
    // of an unlocked recording sends it.
    Q_INVOKABLE void toggleRecordMode();
    Q_INVOKABLE void holdStarted();
    Q_INVOKABLE void holdMoved(double upward);
    Q_INVOKABLE void holdReleased();
    Q_INVOKABLE void sendRecording() { finishVoice(true); }
    Q_INVOKABLE void cancelRecording() { finishVoice(false); }
    Q_INVOKABLE void pickMedia() { pickMediaTask(); }
    Q_INVOKABLE void scheduleDraft() { scheduleTask(); }
    Q_INVOKABLE void showScheduled() { scheduledListTask(); }
    Q_INVOKABLE void openGroupInfo() { groupInfoTask(); }
    // A video's link, made absolute on the server, handed to the system;
    // only web links go.
    Q_INVOKABLE bool openMedia(const QString &url);

    void voiceTick();
    QCoro::Task<> startVoice();
    QCoro::Task<> finishVoice(bool send);
    QCoro::Task<> pickMediaTask();
    QCoro::Task<> pickImage(int source);
    QCoro::Task<> pickVideo(bool camera);
    QCoro::Task<> uploadAndSend(QString path, QString mimeType, QString kind, std::optional<QString> caption,
                                std::optional<qint64> durationMs);
    QCoro::Task<> scheduleTask();
    QCoro::Task<> scheduledListTask();
    QCoro::Task<> groupInfoTask();
    QCoro::Task<> addMembers(QStringList existingIds);

    static QUrl attachSheetUrl();
    static QUrl captionDialogUrl();
    static QUrl scheduleSheetUrl();
    static QUrl scheduledSheetUrl();
    static QUrl groupSheetUrl();
    static QUrl addMembersDialogUrl();

Q_SIGNALS:
    void argumentsChanged();
    void draftChanged();
    void composerChanged();
    // The view jumps, without animation, to the newest message.
    void scrollToBottom();

protected:
    void started() override;

private:
    void show(const QList<ChatMsg> &messages);
    const ChatMsg *at(int index) const;

    QString m_channelId;
    QString m_title;
    QVariant m_online;
    bool m_isGroup = false;
    QString m_draft;
    bool m_listAttached = false;
    double m_distanceFromEnd = 0;
    QList<ChatMsg> m_shown;
    RecordListModel<ChatMessageRow> m_messages;
    LatestRequest m_loads;
    QTimer m_refresh;

    void setUploading(bool on);
    bool m_recording = false;
    bool m_preparing = false;
    // The finger left while the recording was getting ready: it is dropped.
    bool m_releasedEarly = false;
    bool m_starting = false;
    bool m_locked = false;
    bool m_uploading = false;
    QString m_recordMode = QStringLiteral("voice");
    qint64 m_elapsedMs = 0;
    QTimer m_ticker;
};
