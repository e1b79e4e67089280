#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/goods_document.h"
#include "backoffice/records/receiving_brief.h"
#include "backoffice/records/receiving_draft.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/stock_document.h"
#include "backoffice/warehouse_endpoints.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <optional>

// Receivings from suppliers and the legal-entity list their editors need
// (warehouses: WarehouseEndpoints; stock-in, write-off, inventories:
// StockDocEndpoints).
class ReceivingEndpoints : public EndpointFamily<ReceivingEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<QList<LegalEntity>> loadLegalEntities();
    // The same, none when the list could not be read.
    QCoro::Task<records::ListRead<LegalEntity>> readLegalEntities();
    // "search" is sent trimmed, and only when something is left.
    QCoro::Task<records::ListRead<ReceivingBrief>>
    loadReceivings(std::optional<QString> search = std::nullopt);
    // A proposal for a new receiving: the largest number in use plus one.
    QCoro::Task<qint64> nextReceivingNumber();
    // The same, none when the list could not be read (a proposed 1 would pass for data).
    QCoro::Task<std::optional<qint64>> readNextReceivingNumber();
    // None when the read failed or the reply holds no readable receiving.
    QCoro::Task<std::optional<GoodsDocument>> loadReceiving(QString id);

    // A new receiving (no id) is created, a stored one is saved over; the
    // body is the document's (GoodsDocument::toJson), its date and number
    // going out unchanged. values: id, number, total.
    QCoro::Task<WriteResult> createReceiving(GoodsDocument document, ActionKey key = {});
    QCoro::Task<WriteResult> updateReceiving(GoodsDocument document, ActionKey key = {});
    QCoro::Task<WriteResult> deleteReceiving(QString id, ActionKey key = {});

    // The invoice photos, read whole and sent in order, as a draft
    // receiving. No paths: "Rasm yo'q" without a request. The AI may take
    // long: 60 s to send and `receiveTimeout` to answer.
    static constexpr std::chrono::milliseconds kScanReceiveTimeout{120000};
    QCoro::Task<ReceivingScan> scanReceiving(QStringList paths, ActionKey key = {},
                                             std::chrono::milliseconds receiveTimeout = kScanReceiveTimeout);
};

namespace replies {
// The largest "number" of the "data" list plus one; none when no list of
// objects came.
std::optional<qint64> nextReceivingNumber(const Reply &reply);
// The draft a photo scan answered with, or the text to show instead.
ReceivingScan receivingScan(const Reply &reply);
} // namespace replies
