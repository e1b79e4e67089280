/*
 * Keeps the period and sort order shared by the drill-down screens.
 */
#include "features/dashboard/drill_screen_state.h"

#include "core/app_context.h"

void DrillScreenState::setInitialRange(const QVariant &range)
{
    // Any other type leaves m_rangeSet false, so startOnToday can still fill in the period.
    if (range.metaType() == QMetaType::fromType<DateRange>()) {
        m_range = range.value<DateRange>();
        m_rangeSet = true;
    }
}

void DrillScreenState::startOnToday()
{
    if (!m_rangeSet) {
        m_range = DateRange::today(ctx().clock().now());
        m_rangeSet = true;
    }
}

void DrillScreenState::setSort(const QString &key, bool ascending)
{
    m_sortKey = key;
    m_ascending = ascending;
    show();
}
