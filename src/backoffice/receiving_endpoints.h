#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/receiving_brief.h"
#include "backoffice/records/receiving_draft.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/stock_document.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <optional>

// A warehouse as the document editors offer it.
struct WarehouseRef
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString id;
    QString name;

    // None unless both "id" and "name" are texts.
    static std::optional<WarehouseRef> fromJson(const QJsonObject &o);
};

// What a receiving is saved with. It goes out as {"counterpartyId",
// "warehouseId", "paid", "number", "date", "currency", "legalEntityId",
// "acceptedById", "comment", "items"}, each optional field only when given
// and "paid" (0.0) only for a new receiving.
struct ReceivingInput
{
    QString counterpartyId;
    QString warehouseId;
    QString date; // ISO-8601 in UTC, sent as given
    QList<DocItemInput> items;
    std::optional<qint64> number;
    std::optional<QString> currency;
    std::optional<QString> legalEntityId;
    std::optional<QString> acceptedById;
    std::optional<QString> comment;

    OrderedJson body(bool created) const;
};

// Receivings from suppliers, and the warehouse and legal-entity lists their editors need.
class ReceivingEndpoints : public EndpointFamily<ReceivingEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<QList<WarehouseRef>> loadWarehouses();
    QCoro::Task<QList<LegalEntity>> loadLegalEntities();
    // "search" is sent trimmed, and only when something is left.
    QCoro::Task<records::ListRead<ReceivingBrief>>
    loadReceivings(std::optional<QString> search = std::nullopt);
    // A proposal for a new receiving: the largest number in use plus one.
    QCoro::Task<qint64> nextReceivingNumber();
    // The same, none when the list could not be read (a proposed 1 would pass for data).
    QCoro::Task<std::optional<qint64>> readNextReceivingNumber();
    QCoro::Task<std::optional<QJsonObject>> loadReceiving(QString id);

    // `date` is an ISO-8601 text in UTC; both it and `number` go out unchanged.
    // values: id, number, total.
    QCoro::Task<WriteResult> createReceiving(QString counterpartyId, QString warehouseId, QString date,
                                             QList<DocItemInput> items, std::optional<qint64> number,
                                             std::optional<QString> currency,
                                             std::optional<QString> legalEntityId,
                                             std::optional<QString> acceptedById,
                                             std::optional<QString> comment, ActionKey key = {});
    QCoro::Task<WriteResult> updateReceiving(QString id, QString counterpartyId, QString warehouseId,
                                             QString date, QList<DocItemInput> items,
                                             std::optional<qint64> number, std::optional<QString> currency,
                                             std::optional<QString> legalEntityId,
                                             std::optional<QString> acceptedById,
                                             std::optional<QString> comment, ActionKey key = {});
    QCoro::Task<WriteResult> deleteReceiving(QString id, ActionKey key = {});

    // The invoice photos, read whole and sent in order, as a draft
    // receiving. No paths: "Rasm yo'q" without a request. The AI may take
    // long: 60 s to send and `receiveTimeout` to answer.
    static constexpr std::chrono::milliseconds kScanReceiveTimeout{120000};
    QCoro::Task<ReceivingScan> scanReceiving(QStringList paths, ActionKey key = {},
                                             std::chrono::milliseconds receiveTimeout = kScanReceiveTimeout);
};
