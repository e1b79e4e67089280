/*
 * Keeps one chosen day and the employees and sessions of its month, and turns them into one row
 * per employee. Opening the screen or picking a day sets the day and then reads its month; a
 * successful read stores both lists and rebuilds the rows from them. Editing a row saves that
 * day's two times and reads the month again. The geolocation settings take a separate path that
 * leaves the rows alone. Work that resumes after a wait first checks that the screen still exists.
 */
#include "features/attendance/attendance_screen_state.h"

#include "backoffice/action_key.h"
#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "features/attendance/geo_attendance_service.h"
#include "ui/kit_dialogs.h"

#include <QLocale>

void AttendanceScreenState::started()
{
    // Set before load(), which takes the month to read from m_day.
    m_day = ctx().clock().now().date();
    Q_EMIT dayChanged();
    load();
}

QString AttendanceScreenState::dayText() const
{
    // English month and weekday names, whatever the computer's language.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(m_day, QStringLiteral("dd MMMM yyyy, dddd"));
}

QCoro::Task<> AttendanceScreenState::load()
{
    // The ticket is taken before the read and checked after it: an answer that is no longer
    // accepted is dropped, so it can't overwrite the lists.
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    auto &staff = StaffEndpoints::of(ctx());
    const QString monthText = monthStr();
    auto reading = staff.loadWorkMonth(monthText);
    const std::optional<WorkMonth> month = co_await std::move(reading);
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // A failed read leaves m_employees and m_sessions as they were.
    if (!month) {
        readFailed();
        co_return;
    }
    m_employees = month->employees;
    m_sessions = month->sessions;
    rebuild();
    readDone(m_employees.isEmpty());
}

void AttendanceScreenState::rebuild()
{
    // Employees without a session that day get a row too, in the order of m_employees.
    const QString day = dayStr();
    QList<AttendanceRow> rows;
    rows.reserve(m_employees.size());
    for (const WorkEmployee &e : std::as_const(m_employees))
        rows.append(AttendanceRow::of(e, attendance::sessionFor(m_sessions, e.id, day)));
    m_rows.replace(rows);
}

QCoro::Task<> AttendanceScreenState::pickAnotherDay()
{
    const auto alive = this->alive();
    const QDate today = ctx().clock().now().date();
    // From 1 January of last year up to today: on 14 March 2025 the earliest choice is 1 January
    // 2024.
    const QDate first(today.year() - 1, 1, 1);
    auto &dialogs = ctx().get<KitDialogs>();
    auto asked = dialogs.pickDate(m_day, first, today);
    const std::optional<QDate> picked = co_await std::move(asked);
    if (!alive || !picked)
        co_return;
    m_day = *picked;
    Q_EMIT dayChanged();
    // The rows on show belong to the day before.
    forgetShown();
    load();
}

QCoro::Task<> AttendanceScreenState::editSession(int row)
{
    if (row < 0 || row >= m_rows.rowCount())
        co_return;
    // A copy, as are the day and the times below: a load finishing while the dialog is open may
    // replace the rows and sessions. The session pointer is therefore read only before the first
    // co_await.
    const AttendanceRow employee = m_rows.at(row);
    const QString day = dayStr();
    const WorkSession *session = attendance::sessionFor(m_sessions, employee.userId, day);
    const QVariantMap args{
        {QStringLiteral("title"), employee.name + QStringLiteral(" — ") + day},
        {QStringLiteral("checkIn"), session ? attendance::hmRaw(session->checkIn) : QString()},
        {QStringLiteral("checkOut"), session ? attendance::hmRaw(session->checkOut) : QString()},
    };
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(Routes::WorkSessionDialog, args, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return;
    // Times go out as typed apart from outer blanks: " 08:30 " becomes "08:30", and a cleared
    // field is sent as empty text.
    const WorkSessionSave typed{employee.userId, day,
                              answer->value(QStringLiteral("checkIn")).toString().trimmed(),
                              answer->value(QStringLiteral("checkOut")).toString().trimmed()};
    const ActionKey key = m_sessionKey.keyFor(typed);
    const WriteResult result = co_await StaffEndpoints::of(*ctx).saveWorkSession(typed, key);
    if (!alive)
        co_return;
    // The key's holder learns the outcome, success or failure, before anything else happens.
    m_sessionKey.settle(result);
    if (result.ok)
        load();
    else
        snack(result.error.value_or(QStringLiteral("Xato")));
}

QCoro::Task<> AttendanceScreenState::openGeo()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const std::optional<OrgSettings> stored = co_await StaffEndpoints::of(*ctx).orgSettings();
    if (!alive || !ctx)
        co_return;
    // Opening with everything off would save that over the organisation's
    // real settings: without them there is no dialog.
    if (!stored) {
        snack(kSettingsUnread);
        co_return;
    }
    GeoAttendanceService *service = &ctx->get<GeoAttendanceService>();
    // The coroutine owns the form and the dialog gets a bare pointer, so the form has to stay
    // until the dialog has answered.
    auto form = std::make_unique<GeoSettingsForm>(*stored, [service] { return service->currentPosition(); });
    const QVariantMap args{{QStringLiteral("form"), QVariant::fromValue<QObject *>(form.get())}};
    const bool save = co_await open<bool>(Routes::GeoSettingsDialog, args, Navigator::Dialog);
    if (!alive || !ctx || !save)
        co_return;
    // Both values are read out before the form is destroyed; its destructor also ends a position
    // request still waiting.
    const OrgSettingsChange changes = form->changes();
    const bool geoOn = form->enabled();
    form.reset();
    // Settings set to the same values again change nothing: a fresh key.
    const ActionKey key;
    auto saving = StaffEndpoints::of(*ctx).updateOrgSettings(changes, key);
    const bool saved = co_await std::move(saving);
    if (!alive || !ctx)
        co_return;
    snack(saved ? QStringLiteral("Geo-davomat sozlandi") : QStringLiteral("Saqlanmadi"));
    if (saved && geoOn)
        ctx->get<GeoAttendanceService>().start();
}
