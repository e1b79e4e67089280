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
    setHighlight(std::clamp(m_highlight + delta, 0, count - 1));
}

qreal PickerSheetState::scrollTarget(qreal contentY, qreal viewHeight, qreal contentHeight) const
{
    const qreal h = rowHeight();
    const qreal top = m_highlight * h;
    qreal target = -1;
    if (top < contentY)
        target = top;
    else if (top + h > contentY + viewHeight)
        target = top + h - viewHeight;
    if (target < 0)
        return -1;
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewHeight));
}
