#pragma once

#include "backoffice/counterparty_endpoints.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// The receiving area's writes other than the document itself (which is a
// GoodsDocument), each naming what tells one attempt from another for
// RetryKey::keyFor.
namespace receiving {

// A stored receiving deleted.
struct Deletion
{
    QString id;
    QByteArray keyContent() const { return id.toUtf8(); }
};

// The invoice photos sent to be read.
struct InvoiceScan
{
    QStringList paths;
    QByteArray keyContent() const { return paths.join(QChar(0)).toUtf8(); }
};

// A payment to a supplier, maybe set against a receiving.
struct Payment
{
    SupplierPayment payment;
    QByteArray keyContent() const
    {
        const QStringList content{payment.counterpartyId,
                                  QString::number(payment.amount, 'g', 17),
                                  payment.currency.value_or(QString()),
                                  payment.date.value_or(QString()),
                                  payment.comment.value_or(QString()),
                                  payment.receivingId.value_or(QString())};
        return content.join(QChar(0)).toUtf8();
    }
};

// A payment's amount (only when changed) and comment.
struct PaymentChange
{
    QString paymentId;
    std::optional<double> amount;
    QString comment;
    QByteArray keyContent() const
    {
        const QStringList content{paymentId, amount ? QString::number(*amount, 'g', 17) : QString(), comment};
        return content.join(QChar(0)).toUtf8();
    }
};

} // namespace receiving
