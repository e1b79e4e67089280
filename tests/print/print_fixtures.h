/*
 * Builds the fixed sale, shift and labels that the print tests lay out. The functions return fresh
 * values, so a test can alter its own without touching another's. Expected texts and stored draw
 * lists depend on these figures, so a change here must be carried into both. Times are given in
 * UTC and print five hours later.
 */
#pragma once

#include "print/label_document.h"
#include "print/receipt_document.h"
#include "print/zreport_document.h"

#include <QTimeZone>

// The documents the print tests lay out: one sale, one shift, two labels.
namespace fixtures {

inline ReceiptData receipt()
{
    ReceiptData d;
    d.pointName = QStringLiteral("Chilonzor filiali");
    d.sellerName = QStringLiteral("Aziza Karimova");
    d.number = 15;
    d.date = QDateTime(QDate(2024, 5, 1), QTime(4, 30), QTimeZone::utc()); // 09:30 in Tashkent
    d.items = {{QStringLiteral("Moy filtri MANN W 712/75"), 2, 12500},
               {QStringLiteral("Tormoz suyuqligi DOT-4 «Ёлка»"), 1.5, 36000}};
    // The sums must agree: 2 × 12500 + 1.5 × 36000 = 79000, less 4000 is 75000, and 80000 paid
    // leaves 5000 change.
    d.subtotal = 79000;
    d.discount = 4000;
    d.total = 75000;
    d.paymentLabel = QStringLiteral("Naqd");
    d.paid = 80000;
    d.change = 5000;
    d.customerName = QStringLiteral("Jasur Toshmatov");
    d.customerPhone = QStringLiteral("+998 90 123 45 67");
    d.fiscalQrUrl =
        QStringLiteral("https://ofd.soliq.uz/check?t=UZ191211502345&r=4521&c=20240501093000&s=461253480117");
    d.fiscalSign = QStringLiteral("461253480117");
    d.fiscalReceiptSeq = QStringLiteral("4521");
    d.fiscalTerminalId = QStringLiteral("UZ191211502345");
    return d;
}

inline ZReportData zReport()
{
    ZReportData d;
    d.pointName = QStringLiteral("Chilonzor filiali");
    d.cashierName = QStringLiteral("Aziza Karimova");
    d.shiftNumber = 42;
    d.date = QDateTime(QDate(2024, 5, 1), QTime(13, 0), QTimeZone::utc());
    d.salesCount = 15;
    d.salesTotal = 1250000;
    d.cashSales = 200000;
    d.cashIn = 50000;
    d.cashOut = 20000;
    d.returnsTotal = 15000;
    d.returnsCount = 2;
    // 200000 + 50000 - 20000 - 15000 = 215000. The payments below add up to salesTotal and, with
    // 12 + 3, to salesCount.
    d.expectedCash = 215000;
    d.setPayment(QStringLiteral("Naqd"), 200000, 12);
    d.setPayment(QStringLiteral("QR"), 1050000, 3);
    return d;
}

// The moment the Z-report is laid out: 18:05:00 in Tashkent.
inline QDateTime zReportPrintedAt()
{
    return QDateTime(QDate(2024, 5, 1), QTime(13, 5), QTimeZone::utc());
}

inline QList<LabelPrintItem> labels()
{
    // Two copies of a label with a barcode, then one without, which gives three printed pages.
    return {{QStringLiteral("4780012345678"), 2, QStringLiteral("Moy filtri MANN W 712/75"), 45000},
            {std::nullopt, 1, QStringLiteral("Salfetka mikrofibra"), 5000}};
}

inline LabelOptions labelOptions()
{
    LabelOptions o;
    o.showPrice = true;
    o.storeName = QStringLiteral("Chilonzor filiali");
    return o;
}

} // namespace fixtures
