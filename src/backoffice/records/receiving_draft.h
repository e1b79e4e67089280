#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One line read from an invoice: the catalogue product the server matched
// to it, if any, and what the invoice printed.
struct ReceivingDraftLine
{
    std::optional<QString> productId; // none: no product matched
    std::optional<QString> rawName;
    std::optional<QString> matchedName;
    std::optional<QString> unit;
    std::optional<double> quantity;
    std::optional<double> price; // of one unit
};

// The supplier the server found for an invoice; `id` is none when no
// counterparty matched the printed name.
struct ReceivingDraftSupplier
{
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<double> balance;
    std::optional<QString> rawName; // as printed
};

// A receiving the back office read from invoice photos. A value of another
// form than expected counts as absent, and a line that is not an object is
// skipped: the draft is a suggestion the user checks anyway.
struct ReceivingDraft
{
    std::optional<ReceivingDraftSupplier> supplier;
    std::optional<QString> warehouseId;
    std::optional<QString> currencyCode;
    std::optional<QString> currencyLabel;
    std::optional<QString> date; // ISO-8601 as written
    // A number with its fraction cut off, or a text of decimal digits.
    std::optional<qint64> invoiceNumber;
    QList<ReceivingDraftLine> items;
    std::optional<double> grandTotal;
    std::optional<QString> notes;

    static ReceivingDraft fromJson(const QJsonObject &json);
};

// What a scan gave: the draft, or the text to show instead.
struct ReceivingScan
{
    std::optional<ReceivingDraft> draft;
    QString error;
    // No answer came in time; trying again is the user's call.
    bool timedOut = false;
};
