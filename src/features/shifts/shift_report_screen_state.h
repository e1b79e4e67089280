#pragma once

#include "backoffice/action_key.h"
#include "features/shifts/shift_report.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <optional>

class AppContext;

// The report of one shift of the selected point: its totals, its takings by
// payment type and its sales; prints the Z-report and, when closable, closes
// the point's open shift with the counted cash.
class ShiftReportScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The shift to report; empty: the selected point's open shift.
    Q_PROPERTY(QString shiftId READ shiftId WRITE setShiftId NOTIFY changed)
    // The shift's number for the title and the Z-report; a whole number or nothing.
    Q_PROPERTY(QVariant number READ number WRITE setNumber NOTIFY changed)
    Q_PROPERTY(bool closable READ closable WRITE setClosable NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // No shift to load: none given and the point has no open shift.
    Q_PROPERTY(bool noShift READ noShift NOTIFY changed)
    Q_PROPERTY(bool canPrint READ canPrint NOTIFY changed)
    Q_PROPERTY(QString salesHeading READ salesHeading NOTIFY changed)
    // The report came but its sales did not.
    Q_PROPERTY(bool salesFailed READ salesFailed NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *summary READ summaryRows CONSTANT)
    Q_PROPERTY(RecordListModelBase *payments READ paymentRows CONSTANT)
    Q_PROPERTY(RecordListModelBase *sales READ saleRows CONSTANT)
public:
    static inline const QString kReportFailed = QStringLiteral("Hisobotni yuklab bo'lmadi (internet?)");

    using ScreenState::ScreenState;
    ~ShiftReportScreenState() override { endAlive(); }

    QString shiftId() const { return m_id; }
    void setShiftId(const QString &id);
    QVariant number() const { return m_number ? QVariant(*m_number) : QVariant(); }
    void setNumber(const QVariant &number);
    bool closable() const { return m_closable; }
    void setClosable(bool closable);

    QString title() const;
    bool noShift() const { return m_noShift; }
    bool canPrint() const { return !loading() && m_report.has_value(); }
    QString salesHeading() const;
    bool salesFailed() const { return m_salesFailed; }
    RecordListModelBase *summaryRows() { return &m_summary; }
    RecordListModelBase *paymentRows() { return &m_payments; }
    RecordListModelBase *saleRows() { return &m_sales; }
    const RecordListModel<ReportLine> &summaryLines() const { return m_summary; }
    const RecordListModel<ReportLine> &paymentLines() const { return m_payments; }
    const RecordListModel<ShiftSaleLine> &saleLines() const { return m_sales; }

    Q_INVOKABLE void reload() { load(); }
    void retry() override { load(); }
    Q_INVOKABLE void close() { closeTask(); }
    Q_INVOKABLE void print() { printTask(); }
    QCoro::Task<> load();
    QCoro::Task<> closeTask();
    // Prints when a report is loaded; a failure of printing is dropped.
    QCoro::Task<> printTask();

    // What printing would print now; none without a report.
    std::optional<ZReportData> zReport() const;

Q_SIGNALS:
    void changed();
    // The shift is closed: the page leaves.
    void closed();

private:
    void started() override;
    QString currentShiftId() const;
    void show();

    QString m_id;
    std::optional<qint64> m_number;
    bool m_closable = false;
    bool m_noShift = false;
    std::optional<ShiftReport> m_report;
    QString m_reportedId;
    RecordListModel<ReportLine> m_summary;
    RecordListModel<ReportLine> m_payments;
    RecordListModel<ShiftSaleLine> m_sales;
    bool m_salesFailed = false;
    quint64 m_loads = 0;
    RetryKey m_closeKey;
};
