#pragma once

#include "core/date_range.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>

// What the dashboard's drill-downs (the period's cash operations, the
// period's sales) have alike: the period handed over by the opener, today
// when none was, and a list sorted by a key of the sort bar.
class DrillScreenState : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    // The period handed over by the opener; read once, when the page is set up.
    Q_PROPERTY(QVariant initialRange READ initialRange WRITE setInitialRange)
    Q_PROPERTY(DateRange range READ range NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY changed)
    Q_PROPERTY(bool ascending READ ascending NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
public:
    using ScreenState::ScreenState;

    QVariant initialRange() const { return {}; }
    void setInitialRange(const QVariant &range);
    DateRange range() const { return m_range; }
    // Something read is on show.
    virtual bool shown() const = 0;
    QString sortKey() const { return m_sortKey; }
    bool ascending() const { return m_ascending; }
    // The chips of the sort bar, SortOption each.
    virtual QVariantList sortOptions() const = 0;

    Q_INVOKABLE void setSort(const QString &key, bool ascending);
    // The pull on a list on show: the same period again.
    Q_INVOKABLE void reload() { load(true); }
    virtual QCoro::Task<> load(bool refresh) = 0;

Q_SIGNALS:
    void changed();

protected:
    // Every opener hands a period; a page opened bare shows today.
    void startOnToday();
    // The rows again, as held, filtered and sorted.
    virtual void show() = 0;

    DateRange m_range;

private:
    bool m_rangeSet = false;
    QString m_sortKey = QStringLiteral("date");
    bool m_ascending = false;
};
