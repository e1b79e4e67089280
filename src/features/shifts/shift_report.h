#pragma once

#include "print/zreport_document.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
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

    static ShiftSaleLine of(const QJsonObject &sale);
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
    QDateTime now;
    // A shift other than the selected point's open one: the report's own
    // cashier and opening time, when it carries them, are that shift's.
    bool pastShift = false;
};

namespace shiftreport {

// "summary" of the report; empty without a report or a summary object.
QJsonObject summaryOf(const std::optional<QJsonObject> &report);
// A member as a double when it is a number, else 0.
double n(const QJsonObject &summary, const QString &key);
// A count shown as the server sent it; 0 when it is not a number.
QString countText(const QJsonValue &value);
// A JSON number with its fraction dropped, kept within int; else 0.
int whole(const QJsonValue &value);

QList<ReportLine> summaryLines(const QJsonObject &summary);
// The codes of "byPaymentType": those of `order` that it holds, in that
// order, then any others it holds.
QStringList paymentCodes(const QJsonObject &byType, const QStringList &order);
// One row per member of "byPaymentType", in `order`.
QList<ReportLine> paymentLines(const QJsonObject &summary, const QStringList &order);

// The cash field's first text: the expected cash rounded (halves away from
// zero) when above 0, else empty.
QString closingCashPrefill(double expected);
// The typed cash without blanks; 0 when it is not a number.
double closingCash(const QString &text);

// `order`: the payment codes as the server wrote them.
ZReportData zReport(const QJsonObject &report, const QStringList &order, const ZReportContext &context);

} // namespace shiftreport
