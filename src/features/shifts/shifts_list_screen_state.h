#pragma once

#include "features/shifts/shift_row.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// The shifts of the selected point, open and closed, in the server's order;
// a row opens its report without closing.
class ShiftsListScreenState : public ListScreenState<ShiftRow>
{
    Q_OBJECT
    QML_ELEMENT
    // No point is selected, so there is nothing to list.
    Q_PROPERTY(bool noPoint READ noPoint NOTIFY changed)
    // Whether a colour emoji can be drawn here; without one the page draws
    // the open mark itself.
    Q_PROPERTY(bool colourEmoji READ colourEmoji CONSTANT)
public:
    using ListScreenState::ListScreenState;
    ~ShiftsListScreenState() override { endAlive(); }

    bool noPoint() const { return m_noPoint; }
    const RecordListModel<ShiftRow> &shiftRows() const { return m_rows; }
    static bool colourEmoji();

    QCoro::Task<> load() override;
    Q_INVOKABLE void open(int row);

Q_SIGNALS:
    void changed();

private:
    bool m_noPoint = false;
};
