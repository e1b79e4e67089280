#pragma once

#include "backoffice/records/payment.h"
#include "features/payments/payment_texts.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

class AppContext;

// The register of payments: a search applied on Enter, pages of 30 appended
// as the list nears its end, a direction filter over the loaded rows, the
// detail sheet and the new-payment form.
class PaymentsScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    // "ALL", "INCOMING" or "OUTGOING".
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(QString appliedSearch READ appliedSearch NOTIFY changed)
    // Pages remain: the list ends in a spinner row.
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
public:
    static constexpr int kNearEndPx = 300;

    using ScreenState::ScreenState;
    ~PaymentsScreenState() override;

    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<PaymentRow> &visibleRows() const { return m_rows; }
    const QList<Payment> &loaded() const { return m_loaded; }
    QString filter() const { return m_filter; }
    QString appliedSearch() const { return m_search; }
    bool hasMore() const { return m_hasMore; }
    bool pageInFlight() const { return m_pages.pending(); }

    // Enter in the search field: the text becomes the search, and the list reloads.
    Q_INVOKABLE void submitSearch(const QString &text);
    Q_INVOKABLE void clearSearch() { submitSearch(QString()); }
    Q_INVOKABLE void setFilter(const QString &filter);
    Q_INVOKABLE void reload() { load(); }
    void retry() override { load(); }
    // The list is `left` pixels from its end (0 or less: it cannot scroll).
    Q_INVOKABLE void scrolled(double left);
    Q_INVOKABLE void showPayment(int row) { showPaymentTask(row); }
    Q_INVOKABLE void newPayment() { newPaymentTask(); }

    QCoro::Task<> load();
    QCoro::Task<> loadMore();
    QCoro::Task<> showPaymentTask(int row);
    QCoro::Task<> newPaymentTask();

Q_SIGNALS:
    void changed();

private:
    void started() override { load(); }
    bool shows(const Payment &p) const;
    // The rows the filter lets through; the next page asked for on its own
    // while pages remain and none shows.
    void showVisible();

    QString m_search;
    QString m_shownSearch;
    QString m_filter = QStringLiteral("ALL");
    QList<Payment> m_loaded;
    QList<Payment> m_visible; // the rows on show, in their order
    bool m_hasMore = true;
    RecordListModel<PaymentRow> m_rows;
    // A reload supersedes every page asked for before it.
    LatestRequest m_pages;
};
