#pragma once

#include "backoffice/records/chat_records.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// One pending message as the list shows it.
struct ScheduledRow
{
    Q_GADGET
    Q_PROPERTY(QString itemId MEMBER id CONSTANT)
    Q_PROPERTY(QString message MEMBER text CONSTANT)
    Q_PROPERTY(QString when MEMBER when CONSTANT)
public:
    QString id;
    QString text; // "—" when the message has none
    QString when; // "Online bo'lganda", "2025-03-05 09:30" or empty

    static ScheduledRow of(const ChatScheduledItem &item);
    static ScheduledRow of(const QVariantMap &map);
    QVariantMap toMap() const;
    bool operator==(const ScheduledRow &) const = default;
};

// The pending list's sheet: the rows the conversation read, or, when that
// read failed, the error with "Qayta urinish", which reads the list here.
class ChatScheduledState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channelId MEMBER m_channelId)
    // The rows read ({id, text, when} each), or `failed` when the read failed.
    Q_PROPERTY(QVariantList items MEMBER m_items)
    Q_PROPERTY(bool failed MEMBER m_failed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    static inline const QString kNone = QStringLiteral("Rejalashtirilgan xabar yo'q");

    using ScreenState::ScreenState;
    ~ChatScheduledState() override { endAlive(); }

    // The rows the sheet is given.
    static QVariantList toMaps(const QList<ChatScheduledItem> &items);

    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<ScheduledRow> &shownRows() const { return m_rows; }

    void retry() override { load(); }
    QCoro::Task<> load();

protected:
    void started() override;

private:
    QString m_channelId;
    QVariantList m_items;
    bool m_failed = false;
    RecordListModel<ScheduledRow> m_rows;
    LatestRequest m_loads;
};
