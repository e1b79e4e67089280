#pragma once

#include "backoffice/records/chat_records.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTimer>
#include <chrono>

// One conversation of the list as its row shows it.
struct ChatChannelRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(bool isGroup MEMBER isGroup CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString avatar MEMBER avatar CONSTANT)
    Q_PROPERTY(bool online MEMBER online CONSTANT)
    Q_PROPERTY(QString lastText MEMBER lastText CONSTANT)
    Q_PROPERTY(QString unread MEMBER unread CONSTANT)
public:
    QString id;
    bool isGroup = false;
    QString title;
    QString avatar; // a link, or empty for the letter or the group icon
    bool online = false;
    QString lastText;
    QString unread; // the badge's number; empty for none

    static ChatChannelRow of(const ChatChannelSummary &c);
    bool operator==(const ChatChannelRow &) const = default;
};
Q_DECLARE_METATYPE(ChatChannelRow)

// One colleague of the staff list.
struct ChatUserRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool online MEMBER online CONSTANT)
public:
    QString id;
    QString name;
    bool online = false;

    static ChatUserRow of(const ChatUser &u);
    bool operator==(const ChatUserRow &) const = default;
};
Q_DECLARE_METATYPE(ChatUserRow)

// What the "Yangi guruh" dialog answers: the typed name and the ticked ids
// in the order they were ticked.
struct NewGroupAnswer
{
    QString name;
    QStringList memberIds;

    static std::optional<NewGroupAnswer> fromVariant(const QVariant &value);
};

// The chat's entry: the user's conversations (the assistant first) and the
// other staff with their online state, refreshed every 5 s while the page
// lives, also under a conversation opened from it. A failed or unreadable
// refresh keeps what is shown; an older answer arriving last is dropped.
class ChatHomeScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModelBase *channels READ channels CONSTANT)
    Q_PROPERTY(RecordListModelBase *users READ users CONSTANT)
public:
    static constexpr std::chrono::seconds kRefreshInterval{5};
    static inline const QString kDefaultGroupName = QStringLiteral("Guruh");
    // Said when the server gave no conversation to open.
    static inline const QString kOpenFailedText = QStringLiteral("Suhbat ochilmadi");
    static inline const QString kGroupFailedText = QStringLiteral("Guruh yaratilmadi");

    explicit ChatHomeScreenState(QObject *parent = nullptr);
    explicit ChatHomeScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~ChatHomeScreenState() override { endAlive(); }

    RecordListModel<ChatChannelRow> *channels() { return &m_channels; }
    RecordListModel<ChatUserRow> *users() { return &m_users; }
    const QTimer &refreshTimer() const { return m_refresh; }

    // Pulling down: the whole body waits for both lists.
    Q_INVOKABLE void reload() { load(false); }
    void retry() override { reload(); }
    Q_INVOKABLE void openChannel(int index) { openChannelTask(index); }
    Q_INVOKABLE void openDm(int index) { openDmTask(index); }
    Q_INVOKABLE void newGroup() { newGroupTask(); }
    Q_INVOKABLE void openAssistant();

    QCoro::Task<> load(bool silent);
    QCoro::Task<> openChannelTask(int index);
    QCoro::Task<> openDmTask(int index);
    QCoro::Task<> newGroupTask();

    static QUrl newGroupDialog();

protected:
    void started() override;

private:
    // Opens a conversation and reloads quietly once it closes.
    QCoro::Task<> openConversation(QVariantMap args);

    RecordListModel<ChatChannelRow> m_channels;
    RecordListModel<ChatUserRow> m_users;
    LatestRequest m_loads;
    QTimer m_refresh;
};
