#pragma once

#include "backoffice/records/indicators.h"
#include "core/date_range.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

class ChatUnread;

// One cell of a totals row: the value ready to show and, for the cells that
// have one, the change line ("+12%", "-7%").
struct IndicatorStat
{
    Q_GADGET
    QML_VALUE_TYPE(indicatorStat)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString change MEMBER change CONSTANT)
    Q_PROPERTY(bool down MEMBER down CONSTANT)
public:
    QString label;
    QString value;
    QString change; // empty: no change line
    bool down = false;
    bool operator==(const IndicatorStat &) const = default;
};
Q_DECLARE_METATYPE(IndicatorStat)

// One retail point's card.
struct IndicatorPointRow
{
    Q_GADGET
    QML_VALUE_TYPE(indicatorPointRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString cash MEMBER cash CONSTANT)
    Q_PROPERTY(QString revenue MEMBER revenue CONSTANT)
public:
    QString name;
    QString cash;
    QString revenue;
    bool operator==(const IndicatorPointRow &) const = default;
};
Q_DECLARE_METATYPE(IndicatorPointRow)

// The first tab: the key figures of today, this week or this month on three
// pages (sales, money, retail points). One read per range; only the answer
// to the range picked last is shown.
class IndicatorsScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString rangeKey READ rangeKey NOTIFY rangeKeyChanged)
    Q_PROPERTY(int pageIndex READ pageIndex WRITE setPageIndex NOTIFY pageIndexChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageIndexChanged)
    Q_PROPERTY(int chatUnread READ chatUnread NOTIFY chatUnreadChanged)
    Q_PROPERTY(QList<double> salesSeries READ salesSeries NOTIFY figuresChanged)
    Q_PROPERTY(QList<double> salesCompare READ salesCompare NOTIFY figuresChanged)
    Q_PROPERTY(QList<double> moneySeries READ moneySeries NOTIFY figuresChanged)
    Q_PROPERTY(QStringList labels READ labels NOTIFY figuresChanged)
    // Today's series hold the day's hours: how many have begun, so the
    // lines end at the hour under way instead of running on as zeros; -1
    // for the other ranges (every point is drawn).
    Q_PROPERTY(int hoursSoFar READ hoursSoFar NOTIFY figuresChanged)
    Q_PROPERTY(QString balance READ balance NOTIFY figuresChanged)
    Q_PROPERTY(RecordListModelBase *salesStats READ salesStatsModel CONSTANT)
    Q_PROPERTY(RecordListModelBase *moneyStats READ moneyStatsModel CONSTANT)
    Q_PROPERTY(RecordListModelBase *points READ pointsModel CONSTANT)
public:
    static inline const QString kLoadError = QStringLiteral("Ko'rsatkichlarni yuklab bo'lmadi (internet?)");

    using ScreenState::ScreenState;
    ~IndicatorsScreenState() override;

    QString rangeKey() const { return m_rangeKey; }
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);
    QString pageTitle() const;
    int chatUnread() const;

    QList<double> salesSeries() const { return m_figures.salesCurrent; }
    QList<double> salesCompare() const { return m_figures.salesCompare; }
    QList<double> moneySeries() const { return m_figures.moneyNet; }
    QStringList labels() const { return m_figures.labels; }
    int hoursSoFar() const { return m_hoursSoFar; }
    QString balance() const;
    const QList<IndicatorStat> &salesStats() const { return m_salesStats.items(); }
    const QList<IndicatorStat> &moneyStats() const { return m_moneyStats.items(); }
    const QList<IndicatorPointRow> &points() const { return m_points.items(); }

    // The period of the range key, as the cash drill-down takes it.
    DateRange dateRange() const;

    // Picks a range; the selected one again does nothing.
    Q_INVOKABLE void setRange(const QString &key);
    // After a failed read: the same range again.
    Q_INVOKABLE void retry() { load(); }
    QCoro::Task<> load();

    Q_INVOKABLE void openNotifications();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openChat();
    Q_INVOKABLE void openAssistant();
    Q_INVOKABLE void openSalesHistory();
    Q_INVOKABLE void openProfit();
    Q_INVOKABLE void openCashDrill();

    // The change line of a server percentage: cut towards zero, "+" from 0 up.
    static QString changeText(double pct);
    static bool changeDown(double pct);
    // A count in plain digits, no grouping.
    static QString countText(double count);

Q_SIGNALS:
    void rangeKeyChanged();
    void pageIndexChanged();
    void chatUnreadChanged();
    void figuresChanged();

private:
    void started() override;
    void show(const Indicators &figures);
    QCoro::Task<> openPage(Routes::Route route, QVariantMap properties = {});
    RecordListModelBase *salesStatsModel() { return &m_salesStats; }
    RecordListModelBase *moneyStatsModel() { return &m_moneyStats; }
    RecordListModelBase *pointsModel() { return &m_points; }

    QString m_rangeKey = QStringLiteral("today");
    int m_pageIndex = 0;
    Indicators m_figures;
    int m_hoursSoFar = -1;
    RecordListModel<IndicatorStat> m_salesStats;
    RecordListModel<IndicatorStat> m_moneyStats;
    RecordListModel<IndicatorPointRow> m_points;
    LatestRequest m_reads;
    QPointer<ChatUnread> m_chat;
};
