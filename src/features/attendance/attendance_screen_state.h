#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/staff_member.h"
#include "features/attendance/attendance_row.h"
#include "features/attendance/geo_settings_form.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// Who came to work and left on one day, the correction of a day's times,
// and the organisation's geolocation attendance settings.
class AttendanceScreenState : public ListScreenState<AttendanceRow>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dayText READ dayText NOTIFY dayChanged)
public:
    static inline const QString kSettingsUnread = QStringLiteral("Sozlamalarni yuklab bo'lmadi");

    using ListScreenState::ListScreenState;
    ~AttendanceScreenState() override { endAlive(); }

    // The chosen day; the current one when the screen opens.
    QDate day() const { return m_day; }
    // "14 March 2025, Friday".
    QString dayText() const;
    QString monthStr() const { return m_day.toString(QStringLiteral("yyyy-MM")); }
    QString dayStr() const { return m_day.toString(QStringLiteral("yyyy-MM-dd")); }
    const RecordListModel<AttendanceRow> &attendanceRows() const { return m_rows; }

    // The sessions of the day's month, read again as a whole.
    QCoro::Task<> load() override;

    Q_INVOKABLE void pickDay() { pickAnotherDay(); }
    Q_INVOKABLE void edit(int row) { editSession(row); }
    Q_INVOKABLE void openGeoSettings() { openGeo(); }
    QCoro::Task<> pickAnotherDay();
    QCoro::Task<> editSession(int row);
    QCoro::Task<> openGeo();

Q_SIGNALS:
    void dayChanged();

protected:
    void started() override;

private:
    void rebuild();

    QDate m_day;
    QList<WorkEmployee> m_employees;
    QList<WorkSession> m_sessions;
    RetryKey m_sessionKey;
};
