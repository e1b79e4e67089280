#pragma once

#include "features/assistant/assistant_msg.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

class SpeechRecognizer;

// The conversation with the back office's assistant: questions typed,
// dictated or with a photo, its replies, and the actions it proposes (a
// receiving from the photographed invoice, an order draft, or anything the
// server carries out once the user confirms). The conversation is kept in a
// file of the signed-in account, so it survives restarts but never reaches
// another account.
class AssistantScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModelBase *messages READ messages CONSTANT)
    Q_PROPERTY(bool hasMessages READ hasMessages NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Sending waits until the history has been read, so a question asked
    // meanwhile is not lost from the conversation.
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString input READ input NOTIFY inputChanged)
    Q_PROPERTY(QString pendingImage READ pendingImage NOTIFY changed)
    Q_PROPERTY(QUrl pendingImageUrl READ pendingImageUrl NOTIFY changed)
    Q_PROPERTY(bool speechAvailable READ speechAvailable NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
public:
    static constexpr int kPhotoQuality = 85;
    static constexpr int kPhotoMaxWidth = 1600;
    static inline const QString kPhotoQuestion = QStringLiteral("Bu rasmda nima?");
    static inline const QString kWarn = QStringLiteral("\u26A0\uFE0F ");
    static inline const QString kDone = QStringLiteral("\u2705 ");

    using ScreenState::ScreenState;
    ~AssistantScreenState() override;

    static QUrl proposalDialogUrl();
    static QUrl photoSheetUrl();

    RecordListModelBase *messages() { return &m_messages; }
    const QList<AssistantMsg> &messageList() const { return m_messages.items(); }
    bool hasMessages() const { return m_messages.count() > 0; }
    bool busy() const { return m_busy; }
    bool canSend() const { return m_historyRead && !m_busy; }
    QString input() const { return m_input; }
    QString pendingImage() const { return m_pendingImage; }
    QUrl pendingImageUrl() const;
    bool speechAvailable() const { return m_speechAvailable; }
    bool listening() const { return m_listening; }
    QString lastSentImage() const { return m_lastSentImage; }
    // The file this page reads and writes; empty with nobody signed in.
    QString historyPath() const { return m_historyPath; }

    Q_INVOKABLE void setInput(const QString &text);
    // A chip's text, or else the field's.
    Q_INVOKABLE void send(const QString &chip = {}) { sendTask(chip); }
    Q_INVOKABLE void pickImage() { pickImageTask(); }
    Q_INVOKABLE void removePendingImage();
    Q_INVOKABLE void toggleMic();
    Q_INVOKABLE void clearHistory() { clearHistoryTask(); }

    void started() override;
    QCoro::Task<> loadHistory();
    QCoro::Task<> initSpeech();
    QCoro::Task<> sendTask(QString chip = {});
    QCoro::Task<> confirmAction(QVariantMap action);
    QCoro::Task<> pickImageTask();
    QCoro::Task<> clearHistoryTask();
    // Tests: a photo attached as the picker would.
    void setPendingImage(const QString &path);

Q_SIGNALS:
    void changed();
    void inputChanged();
    // The view animates to the end of the conversation.
    void scrollDown();

private:
    void append(const QString &role, const QString &text, const QString &imagePath = {});
    void saveHistory();
    void setBusy(bool busy);
    void setListening(bool listening);
    void stopDictation();
    void onSpeechStatus(const QString &status);
    SpeechRecognizer *recognizer();

    RecordListModel<AssistantMsg> m_messages;
    QString m_historyPath;
    bool m_historyRead = false;
    bool m_busy = false;
    bool m_speechAvailable = false;
    bool m_listening = false;
    QString m_input;
    QString m_pendingImage;
    QString m_lastSentImage;
    QPointer<SpeechRecognizer> m_recognizer;
};
