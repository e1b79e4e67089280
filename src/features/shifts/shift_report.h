#pragma once

#include "backoffice/records/sale.h"
#include "backoffice/records/shift_report.h"
#include "print/zreport_document.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One label–value row of the report's cards.
struct ReportLine
{
    Q_GADGET
    QML_VALUE_TYPE(reportLine)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool bold MEMBER bold CONSTANT)
public:
    QString label;
    QString value;
    bool bold = false;

    friend bool operator==(const ReportLine &, const ReportLine &) = default;
};
Q_DECLARE_METATYPE(ReportLine)

// One sale of the shift as its card lists it.
struct ShiftSaleLine
{
    Q_GADGET
    QML_VALUE_TYPE(shiftSaleLine)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    QString number;
    QString title;
    QString subtitle;

    static ShiftSaleLine of(const Sale &sale);
    friend bool operator==(const ShiftSaleLine &, const ShiftSaleLine &) = default;
};
Q_DECLARE_METATYPE(ShiftSaleLine)

// What the Z-report takes from outside the report itself.
struct ZReportContext
{
    QString pointName;
    QString signedInName;
    std::optional<qint64> number;          // given by the opener
    std::optional<qint64> openShiftNumber; // the selected point's open shift
    QDateTime now;                         // the moment the report was asked for
};

namespace shiftreport {

// A count shown as the server sent it.
QString countText(double value);
// A count with its fraction dropped, kept within int.
int whole(double value);

QList<ReportLine> summaryLines(const ShiftReport &report);
// One row per payment type, in the report's order.
QList<ReportLine> paymentLines(const ShiftReport &report);

// The cash field's first text: the expected cash rounded (halves away from
// zero) when above 0, else empty.
QString closingCashPrefill(double expected);
// The typed cash without blanks; 0 when it is not a number.
double closingCash(const QString &text);

// The printed Z-report of any shift, the open one or a past one from the
// shifts list: dated when it is asked for, signed by whoever asks for it.
ZReportData zReport(const ShiftReport &report, const ZReportContext &context);

} // namespace shiftreport
