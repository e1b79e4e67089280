/*
 * Turns receiving records into rows whose texts are ready to show, and holds two small helpers for
 * the document header. The row builders keep no state: each takes a record and returns a new row,
 * with absent values left out or replaced by a fallback text. A payment row also carries the ids
 * and amounts that the payments card needs later to edit or delete that payment. The date helper
 * is a coroutine that asks for a day and then a time.
 */
#include "features/receiving/receiving_rows.h"

#include "backoffice/records/goods_document.h"
#include "backoffice/records/product_facts.h"
#include "core/doc_numbers.h"
#include "core/format.h"
#include "data/db/rows.h"
#include "features/receiving/receiving_line.h"
#include "ui/kit_dialogs.h"

#include <cmath>

ReceivingLineRow ReceivingLineRow::of(const ReceivingLine &line, std::optional<double> stock)
{
    ReceivingLineRow row;
    row.productId = line.productId;
    row.name = line.name;
    // A known stock wins over the line's unread mark; that mark only decides which text stands in
    // when there is no figure.
    if (stock)
        row.stockText = QStringLiteral("Qoldiq: ") + docnum::qtyStr(*stock) + QLatin1Char(' ') + line.unit;
    else
        row.stockText = line.stockUnread ? QStringLiteral("Qoldiq o'qilmadi") : QStringLiteral("Qoldiq: —");
    row.imageUrl = line.imageUrl;
    row.qtyText = line.qtyText;
    row.priceText = line.priceText;
    row.totalText = line.totalText;
    return row;
}

ReceivingHitRow receiving::hitRow(const Product &p, double stock, bool onDocument)
{
    // Parts are collected first and joined afterwards, so a missing number, article or barcode
    // leaves no stray separator.
    QStringList parts;
    if (p.productNumber)
        parts << QStringLiteral("№") + QString::number(*p.productNumber);
    parts << QStringLiteral("Qoldiq: ") + docnum::qtyStr(stock) + QLatin1Char(' ') + p.unit;
    if (p.article && !p.article->isEmpty())
        parts << QStringLiteral("Art: ") + *p.article;
    if (p.barcode && !p.barcode->isEmpty())
        parts << *p.barcode;
    return ReceivingHitRow{p.name, parts.join(QStringLiteral(" · ")), p.imageUrl.value_or(QString()),
                           onDocument};
}

std::optional<ReceivingPaymentRow> ReceivingPaymentRow::of(const GoodsAllocation &allocation)
{
    if (!allocation.hasPayment)
        return std::nullopt;
    ReceivingPaymentRow row;
    row.allocId = allocation.id;
    row.paymentId = allocation.paymentId;
    row.number = allocation.paymentNumber;
    row.type = allocation.paymentType;
    // Two amounts are kept apart: if 250 of a payment of 1000 is allocated here, the title shows
    // 250 while the edit dialog opens with 1000. A missing or non-finite own amount becomes 0.
    row.amount = allocation.counted();
    const double own = allocation.paymentAmount.value_or(0.0);
    row.paymentAmount = std::isfinite(own) ? own : 0.0;
    row.date = allocation.paymentDate;
    row.comment = allocation.paymentComment;
    row.title = QStringLiteral("To'lov #") + row.number + QStringLiteral(" · ") + docnum::money(row.amount) +
                QStringLiteral(" so'm");
    row.subtitle = fmt::fmtDateStr(row.date);
    if (!row.comment.isEmpty())
        row.subtitle += QStringLiteral(" · ") + row.comment;
    return row;
}

QCoro::Task<std::optional<QDateTime>> receiving::pickDayAndTime(KitDialogs &dialogs, QDateTime current)
{
    // The pickers work in local time, and the result is built as local time too.
    const QDateTime local = current.toLocalTime();
    const std::optional<QDate> day = co_await dialogs.pickDate(local.date());
    if (!day)
        co_return std::nullopt;
    // Seconds are dropped on both paths: starting from 14:07:09, closing the time picker gives
    // 14:07:00 on the chosen day.
    const QTime shown(local.time().hour(), local.time().minute());
    const std::optional<QTime> time = co_await dialogs.pickTime(shown);
    const QTime chosen = time ? QTime(time->hour(), time->minute()) : shown;
    co_return QDateTime(*day, chosen);
}

// Accepts a null pointer, and a currency with neither symbol nor code gets the same label as none
// at all.
QString receiving::currencyLabel(const Currency *currency)
{
    if (!currency)
        return QStringLiteral("so'm");
    if (!currency->symbol.isEmpty())
        return currency->symbol;
    if (!currency->code.isEmpty())
        return currency->code;
    return QStringLiteral("so'm");
}
