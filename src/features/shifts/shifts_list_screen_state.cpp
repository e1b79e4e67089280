/*
 * Lists the selected point's shifts and opens the report of a chosen one. A load first waits for a
 * session still being restored, then asks the server with the point's id, and a ticket lets it
 * drop an answer that a newer load has overtaken.
 */
#include "features/shifts/shifts_list_screen_state.h"

#include "backoffice/pos_session_controller.h"
#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "features/shifts/shift_routes.h"

#include <QFontDatabase>

bool ShiftsListScreenState::colourEmoji()
{
    // The fonts are searched on the first call only, and the answer holds for the rest of the run.
    static const bool found = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *name :
             {"Segoe UI Emoji", "Noto Color Emoji", "Apple Color Emoji", "Twemoji", "JoyPixels"})
            if (families.contains(QLatin1String(name), Qt::CaseInsensitive))
                return true;
        return false;
    }();
    return found;
}

QCoro::Task<> ShiftsListScreenState::load()
{
    const auto alive = this->alive();
    auto &sessions = ctx().get<PosSessionController>();
    if (!sessions.session().hasPoint() && sessions.restoring()) {
        co_await sessions.settled();
        if (!alive)
            co_return;
    }
    const QString pointId = sessions.session().pointId();
    // With no point the old rows are cleared too, so shifts of a point selected earlier do not
    // linger.
    if (pointId.isEmpty()) {
        m_noPoint = true;
        Q_EMIT changed();
        m_rows.replace({});
        readDone(true);
        co_return;
    }
    const auto ticket = m_loads.begin();
    m_noPoint = false;
    Q_EMIT changed();
    setLoading(true);
    const records::ListRead<ShiftSummary> list = co_await SalesEndpoints::of(ctx()).shiftsList(pointId);
    if (!alive || !m_loads.accept(ticket))
        co_return;
    showRecords(list);
}

void ShiftsListScreenState::open(int row)
{
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const ShiftRow &shift = m_rows.at(row);
    // Without an id the report would fall back to the open shift: not this one.
    if (shift.id.isEmpty())
        return;
    // Passes closable as false, so a report reached from the list is opened for reading only, even
    // when the shift is open.
    ShiftRoutes::openReport(ctx().get<Navigator>(), shift.id, shift.number, false);
}
