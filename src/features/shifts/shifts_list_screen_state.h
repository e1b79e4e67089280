#pragma once

#include "features/shifts/shift_row.h"
#include "ui/alive_guard.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

class AppContext;

// The shifts of the selected point, open and closed, in the server's order;
// a row opens its report without closing.
class ShiftsListScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // No point is selected, so there is nothing to list.
    Q_PROPERTY(bool noPoint READ noPoint NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    // Whether a colour emoji can be drawn here; without one the page draws
    // the open mark itself.
    Q_PROPERTY(bool colourEmoji READ colourEmoji CONSTANT)
public:
    explicit ShiftsListScreenState(QObject *parent = nullptr);
    ~ShiftsListScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    bool loading() const { return m_loading; }
    bool noPoint() const { return m_noPoint; }
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<ShiftRow> &shiftRows() const { return m_rows; }
    static bool colourEmoji();

    Q_INVOKABLE void reload() { load(); }
    QCoro::Task<> load();
    Q_INVOKABLE void open(int row);

Q_SIGNALS:
    void changed();

private:
    AppContext *m_ctx = nullptr;
    bool m_started = false;
    bool m_loading = true;
    bool m_noPoint = false;
    RecordListModel<ShiftRow> m_rows;
    quint64 m_loads = 0;
    AliveGuard m_alive;
};
