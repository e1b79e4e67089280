#pragma once

#include "backoffice/records/sale.h"
#include "backoffice/records/staff_user.h"
#include "core/date_range.h"
#include "features/dashboard/drill_screen_state.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// One sale as the drill-down's row shows it.
struct SalesDrillRow
{
    Q_GADGET
    Q_PROPERTY(QString saleId MEMBER saleId CONSTANT)
    Q_PROPERTY(QString numberText MEMBER numberText CONSTANT)
    Q_PROPERTY(QString netText MEMBER netText CONSTANT)
    Q_PROPERTY(bool returned MEMBER returned CONSTANT)
    Q_PROPERTY(bool debt MEMBER debt CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString itemsSummary MEMBER itemsSummary CONSTANT)
public:
    QString saleId;
    QString numberText;
    QString netText;       // "<money> so'm"
    bool returned = false; // a return was made against it
    bool debt = false;
    QString subtitle;
    QString itemsSummary;

    static SalesDrillRow of(const Sale &sale);
    bool operator==(const SalesDrillRow &) const = default;
};

namespace salesdrill {
// The lines in order: "name ×2" when more than one, else the name alone.
QString itemsSummary(const Sale &sale);
// Number, seller, customer, line names and line articles, normalised once.
QString searchText(const Sale &sale);
// The nine keys of the sort bar; any other key sorts by date.
void sortSales(QList<Sale> &sales, const QString &key, bool ascending);
} // namespace salesdrill

// State of the sales drill-down: the retail sales of a period (at most 2000,
// by seller on the server), searched and sorted here, with their count and
// net total; a sale opens in the sales area's sheet.
class SalesDrillScreenState : public DrillScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canModify READ canModify CONSTANT)
    Q_PROPERTY(QString sellerKey READ sellerKey NOTIFY changed)
    // [{key, text}] in the drop-down's order.
    Q_PROPERTY(QVariantList sellers READ sellers NOTIFY changed)
    // Said in place of the drop-down when the sellers could not be read.
    Q_PROPERTY(QString sellersError READ sellersError NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    // "<n> ta savdo · Jami: <money> so'm", or empty while no sales are read.
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    static constexpr int kTake = 2000;

    using DrillScreenState::DrillScreenState;
    ~SalesDrillScreenState() override { endAlive(); }

    bool canModify() const { return m_canModify; }
    bool shown() const override { return m_sales.has_value(); }
    QString sellerKey() const { return m_sellerKey; }
    QVariantList sellers() const;
    QString sellersError() const { return m_sellersError; }
    QString query() const { return m_query; }
    QVariantList sortOptions() const override;
    QString summaryText() const;
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<SalesDrillRow> &saleRows() const { return m_rows; }

    Q_INVOKABLE void setRange(const DateRange &range);
    // "Qayta urinish" of sellers that could not be read.
    Q_INVOKABLE void retrySellers() { readSellers(); }
    Q_INVOKABLE void setSeller(const QString &key);
    // Filters what is held; nothing is asked.
    Q_INVOKABLE void setQuery(const QString &text);
    QCoro::Task<> load(bool refresh) override;
    // The users to pick a seller from, while none are held.
    QCoro::Task<> readSellers();

private:
    void started() override;
    void show() override;
    void forgetSales();

    bool m_canModify = true;
    QString m_sellerKey;
    QList<StaffUser> m_users;
    QString m_sellersError;
    QString m_query;
    std::optional<QList<Sale>> m_sales;
    QStringList m_searchTexts; // of m_sales, in its order
    double m_total = 0;        // net of the sales on show
    RecordListModel<SalesDrillRow> m_rows;
    LatestRequest m_loads;
};
