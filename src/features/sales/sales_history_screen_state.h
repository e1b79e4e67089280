#pragma once

#include "backoffice/sales_endpoints.h"
#include "ui/debouncer.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <optional>

class AppContext;
class SaleActions;

// One sale of the history, every text ready.
struct SaleRow
{
    Q_GADGET
    QML_VALUE_TYPE(saleRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString numberText MEMBER numberText CONSTANT)
    Q_PROPERTY(QString netText MEMBER netText CONSTANT)
    Q_PROPERTY(bool debt MEMBER debt CONSTANT)
    Q_PROPERTY(QString sellerName MEMBER sellerName CONSTANT)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString itemsSummary MEMBER itemsSummary CONSTANT)
public:
    QString id;
    QString numberText;
    QString netText; // "45 000 so'm"
    bool debt = false;
    QString sellerName; // empty: no avatar
    QString avatarUrl;
    QString subtitle; // payment · lines · customer · seller · time
    QString itemsSummary;

    static SaleRow of(const Sale &sale);
    friend bool operator==(const SaleRow &, const SaleRow &) = default;
};
Q_DECLARE_METATYPE(SaleRow)

namespace saleshistory {

struct SortOption
{
    QString key;
    QString label;
    QString icon;
    bool client = false;
    bool ascending = false; // the direction when chosen
};
const QList<SortOption> &sortOptions();
const SortOption &sortOption(const QString &key);

// The text a client-side sort compares for a sale.
QString clientKeyValue(const Sale &sale, const QString &key);
// Sorts by clientKeyValue, character codes compared; stable.
void sortClient(QList<Sale> &sales, const QString &key, bool ascending);

// The summary bar's lines; an empty text is a line not shown.
struct SummaryTexts
{
    QString count;
    QString total;
    QString profit;
    QString debt;
    QString returns;
    QString payments;
};
SummaryTexts summaryTexts(const SalesSummary &s);

} // namespace saleshistory

// State of the sales history: server search, sort, paging, the range and
// point filters and the summary of the filtered set.
class SalesHistoryScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY changed)
    Q_PROPERTY(bool ascending READ ascending NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    Q_PROPERTY(QString sortIcon READ sortIcon NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions READ sortOptionList CONSTANT)
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)
    Q_PROPERTY(QString pointFilter READ pointFilter NOTIFY changed)
    Q_PROPERTY(bool rangeSet READ rangeSet NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY changed)
    Q_PROPERTY(QString summaryCount READ summaryCount NOTIFY changed)
    Q_PROPERTY(QString summaryTotal READ summaryTotal NOTIFY changed)
    Q_PROPERTY(QString summaryProfit READ summaryProfit NOTIFY changed)
    Q_PROPERTY(QString summaryDebt READ summaryDebt NOTIFY changed)
    Q_PROPERTY(QString summaryReturns READ summaryReturns NOTIFY changed)
    Q_PROPERTY(QString summaryPayments READ summaryPayments NOTIFY changed)
public:
    static constexpr int kPage = 50;
    static constexpr int kClientTake = 1000;
    static constexpr int kSearchMs = 350;
    static constexpr int kNearEndPx = 300;

    using ScreenState::ScreenState;
    ~SalesHistoryScreenState() override;

    bool loadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<SaleRow> &saleRows() const { return m_rows; }
    QString sortKey() const { return m_sortKey; }
    bool ascending() const { return m_ascending; }
    QString sortLabel() const;
    QString sortIcon() const;
    QVariantList sortOptionList() const;
    QVariantList points() const;
    QString pointFilter() const { return m_pointFilter.value_or(QString()); }
    bool rangeSet() const { return m_from.has_value(); }
    QString rangeText() const;
    bool hasSummary() const { return m_summary.has_value(); }
    QString summaryCount() const { return m_summaryTexts.count; }
    QString summaryTotal() const { return m_summaryTexts.total; }
    QString summaryProfit() const { return m_summaryTexts.profit; }
    QString summaryDebt() const { return m_summaryTexts.debt; }
    QString summaryReturns() const { return m_summaryTexts.returns; }
    QString summaryPayments() const { return m_summaryTexts.payments; }
    QString query() const { return m_query; }
    // Once the retail points have been read (or failed to be).
    bool pointsLoaded() const { return m_pointsLoaded; }
    bool isClientSort() const;

    // Each change of the field's text; the search runs after a pause.
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void setSort(const QString &key);
    Q_INVOKABLE void reverse() { setSort(m_sortKey); }
    Q_INVOKABLE void pickRange() { pickRangeTask(); }
    Q_INVOKABLE void clearRange();
    // "" is every point.
    Q_INVOKABLE void choosePoint(const QString &pointId);
    Q_INVOKABLE void reload() { load(); }
    void retry() override { load(); }
    // The list was scrolled to within `left` pixels of its end.
    Q_INVOKABLE void scrolled(double left);
    Q_INVOKABLE void open(int row);

    QCoro::Task<> load();
    QCoro::Task<> loadMore();
    QCoro::Task<> loadPoints();
    QCoro::Task<> pickRangeTask();
    // Local times, second 0 and second 59 of the minutes picked.
    void setRange(QDateTime from, QDateTime to);

Q_SIGNALS:
    void changed();

private:
    void started() override;
    SalesQuery query(int skip) const;
    // The filters and order a list answers, to tell a refresh from a new question.
    QString filterKey() const;
    QCoro::Task<> loadSummary();
    // Made on first use: a state made by QML knows its container only then.
    SaleActions &actions();

    bool m_canModify = true;
    QString m_query;
    bool m_loadingMore = false;
    bool m_hasMore = true;
    QList<Sale> m_sales;
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
    std::optional<QString> m_pointFilter;
    QString m_shownFilter;
    QList<std::pair<QString, QString>> m_points; // id, name
    bool m_pointsLoaded = false;
    std::optional<SalesSummary> m_summary;
    saleshistory::SummaryTexts m_summaryTexts;
    QString m_sortKey = QStringLiteral("date");
    bool m_ascending = false;
    RecordListModel<SaleRow> m_rows;
    Debouncer m_searchPause{kSearchMs, [this] {
                                m_query = m_typed.trimmed();
                                load();
                            }};
    QString m_typed;
    SaleActions *m_actions = nullptr;
    // Only the newest list and summary answers are shown; a page asked for
    // before a reload is dropped as well.
    LatestRequest m_lists;
    LatestRequest m_summaries;
};
