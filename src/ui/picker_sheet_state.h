#pragma once

#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// A row of a pick list: the id of what it picks, its number and two lines.
struct PickRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    QString id;
    QString number;
    QString title;
    QString subtitle;
    friend bool operator==(const PickRow &, const PickRow &) = default;
};
Q_DECLARE_METATYPE(PickRow)

// Where a list of rows `rowHeight` high must scroll so that `row` shows
// whole; -1 when it already does (or there is no row).
qreal scrollToShowRow(int row, qreal rowHeight, qreal contentY, qreal viewHeight, qreal contentHeight);

// A keyboard-driven pick list of a sheet: arrow keys move a highlight that
// stays within the rows, Enter picks the highlighted row, and the list
// scrolls only when the highlighted row leaves the visible part.
class PickerSheetState : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int highlight READ highlight NOTIFY highlightChanged)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(qreal rowHeight READ rowHeight CONSTANT)
public:
    using ScreenState::ScreenState;

    int highlight() const { return m_highlight; }
    virtual RecordListModelBase *rows() = 0;
    virtual qreal rowHeight() const = 0;

    // Moves by `delta`, held within the rows; nothing when there are none.
    Q_INVOKABLE void move(int delta);
    // Enter: closes with the highlighted row when there is one; false lets
    // the key pass on.
    Q_INVOKABLE virtual bool enter() = 0;
    // Where the list must scroll so the highlighted row shows whole; -1
    // when it already does.
    Q_INVOKABLE qreal scrollTarget(qreal contentY, qreal viewHeight, qreal contentHeight) const;

Q_SIGNALS:
    void highlightChanged();
    // The sheet closes with this result.
    void chosen(const QVariant &result);

protected:
    void setHighlight(int row);

private:
    int m_highlight = 0;
};
