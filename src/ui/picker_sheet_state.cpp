/*
 * Keeps a pick list's highlight within its rows and works out the least scrolling that shows a row
 * whole.
 */
#include "ui/picker_sheet_state.h"

#include <algorithm>

void PickerSheetState::setHighlight(int row)
{
    if (m_highlight == row)
        return;
    m_highlight = row;
    Q_EMIT highlightChanged();
}

void PickerSheetState::move(int delta)
{
    const int count = rows()->count();
    if (count == 0)
        return;
    // The empty list has returned above because std::clamp needs an upper bound not below the
    // lower one.
    setHighlight(std::clamp(m_highlight + delta, 0, count - 1));
}

qreal scrollToShowRow(int row, qreal rowHeight, qreal contentY, qreal viewHeight, qreal contentHeight)
{
    if (row < 0)
        return -1;
    // With rows 50 high and 120 visible from 0, row 2 spans 100 to 150, so the target is 30.
    const qreal top = row * rowHeight;
    qreal target = -1;
    if (top < contentY)
        target = top;
    else if (top + rowHeight > contentY + viewHeight)
        target = top + rowHeight - viewHeight;
    if (target < 0)
        return -1;
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewHeight));
}

qreal PickerSheetState::scrollTarget(qreal contentY, qreal viewHeight, qreal contentHeight) const
{
    return scrollToShowRow(m_highlight, rowHeight(), contentY, viewHeight, contentHeight);
}
