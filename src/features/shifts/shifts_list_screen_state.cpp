#include "features/shifts/shifts_list_screen_state.h"

#include "backoffice/pos_session_controller.h"
#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "features/shifts/shift_routes.h"

#include <QFontDatabase>
#include <QJsonArray>

ShiftsListScreenState::ShiftsListScreenState(QObject *parent)
    : QObject(parent)
    , m_ctx(AppContext::instance())
{
}

ShiftsListScreenState::~ShiftsListScreenState()
{
    m_alive.end();
}

void ShiftsListScreenState::start()
{
    if (AppContext *own = AppContext::of(this))
        m_ctx = own;
    if (m_started || !m_ctx)
        return;
    m_started = true;
    load();
}

bool ShiftsListScreenState::colourEmoji()
{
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
    if (!m_ctx)
        co_return;
    const auto alive = m_alive.watch();
    auto &sessions = m_ctx->get<PosSessionController>();
    if (!sessions.session().hasPoint() && sessions.restoring()) {
        co_await sessions.settled();
        if (!alive)
            co_return;
    }
    const QString pointId = sessions.session().pointId();
    if (pointId.isEmpty()) {
        m_loading = false;
        m_noPoint = true;
        Q_EMIT changed();
        co_return;
    }
    const quint64 load = ++m_loads;
    m_loading = true;
    m_noPoint = false;
    Q_EMIT changed();
    QList<ShiftSummary> list;
    try {
        auto &sales = SalesEndpoints::of(*m_ctx);
        list = co_await sales.shiftsList(pointId);
    } catch (const std::exception &) {
        // Not loaded: the list is empty.
    }
    if (!alive || load != m_loads)
        co_return;
    QList<ShiftRow> rows;
    for (const ShiftSummary &shift : list)
        rows.append(ShiftRow::of(shift));
    m_rows.replace(rows);
    m_loading = false;
    Q_EMIT changed();
}

void ShiftsListScreenState::open(int row)
{
    if (!m_ctx || row < 0 || row >= m_rows.rowCount())
        return;
    const ShiftRow &shift = m_rows.at(row);
    // Without an id the report would fall back to the open shift: not this one.
    if (shift.id.isEmpty())
        return;
    ShiftRoutes::openReport(m_ctx->get<Navigator>(), shift.id, shift.number, false);
}
