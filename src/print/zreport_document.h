#pragma once

#include "print/draw_list.h"
#include "print/print_service.h"

#include <QDateTime>
#include <QList>
#include <QString>

class AppContext;
class Clock;

// The summary of one cash-register shift as the Z-report prints it.
struct ZReportData
{
    struct Payment
    {
        QString label;
        double amount = 0;
        int count = 0;
    };

    QString pointName;
    QString cashierName;
    int shiftNumber = 0;
    QDateTime date;
    int salesCount = 0;
    double salesTotal = 0;
    double cashSales = 0;
    double cashIn = 0;
    double cashOut = 0;
    double returnsTotal = 0;
    int returnsCount = 0;
    double expectedCash = 0;
    // Takings per payment type in the server's order, one entry per label.
    QList<Payment> byPayment;

    // A label met again replaces its amount and count and keeps its place.
    void setPayment(const QString &label, double amount, int count);
};

namespace print {

PageFormat zReportPageFormat();
// `clock` gives the time printed at the foot of the page.
DrawDocument buildZReport(const ZReportData &data, const Clock &clock);
// Always through the system print dialog.
QCoro::Task<PrintOutcome> printZReport(AppContext &ctx, ZReportData data);

} // namespace print
