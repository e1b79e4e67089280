#pragma once

#include "backoffice/records/customer.h"
#include "backoffice/records/product_facts.h"
#include "catalogue/document_header.h"
#include "catalogue/document_screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <optional>

// What a receiving's editor and the editor of a scanned invoice have alike:
// the supplier, the header (number, day, warehouse, comment) and the
// currency the prices are in, with the properties the header cards bind.
class ReceivingDocumentState : public DocumentScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hasSupplier READ hasSupplier NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    // Under an empty number field when the next number could not be read.
    Q_PROPERTY(QString numberNote READ numberNote NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString comment READ comment NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *warehouses READ warehouses CONSTANT)
    Q_PROPERTY(int warehouseIndex READ warehouseIndex NOTIFY changed)
    // Said in place of a drop-down whose list could not be read.
    Q_PROPERTY(QString warehouseError READ warehouseError NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *currencies READ currencyChoices CONSTANT)
    Q_PROPERTY(int currencyIndex READ currencyIndex NOTIFY changed)
    Q_PROPERTY(QString currencyError READ currencyError NOTIFY changed)
    Q_PROPERTY(QString currencyLabel READ currencyLabel NOTIFY changed)
    Q_PROPERTY(QString grandTotalText READ grandTotalText NOTIFY changed)
public:
    using DocumentScreenState::DocumentScreenState;

    std::optional<Customer> supplier() const { return m_supplier; }
    bool hasSupplier() const { return m_supplier.has_value(); }
    // The supplier's name, "Yetkazib beruvchi tanlang" without one.
    QString supplierName() const;
    double supplierBalance() const { return m_supplier ? m_supplier->balance : 0; }
    // "+X so'm" / "−X so'm", empty for 0 and without a supplier.
    QString supplierBalanceText() const;
    QString number() const { return m_header.number; }
    QString numberNote() const { return m_header.numberNote(); }
    QDateTime dateTime() const { return m_header.dateTime; }
    QString dateText() const { return m_header.dateText(); }
    QString comment() const { return m_header.comment; }
    RecordListModelBase *warehouses() { return m_header.warehouse.model(); }
    QString warehouseId() const { return m_header.warehouse.id(); }
    int warehouseIndex() const { return m_header.warehouse.index(); }
    QString warehouseError() const { return m_header.warehouse.error(); }
    RecordListModelBase *currencyChoices() { return m_currency.model(); }
    const QList<DocumentChoice> &currencyEntries() const { return m_currency.entries(); }
    QString currencyCode() const { return m_currency.id(); }
    int currencyIndex() const { return m_currency.index(); }
    QString currencyError() const { return m_currency.error(); }
    QString currencyLabel() const { return m_currencyLabel; }
    // The lines' totals added up.
    virtual double grandTotal() const = 0;
    QString grandTotalText() const;

    Q_INVOKABLE void setNumber(const QString &text);
    Q_INVOKABLE void setComment(const QString &text);
    Q_INVOKABLE void chooseWarehouse(const QString &id);
    Q_INVOKABLE void pickDateTime() { pickDateTimeTask(); }
    // The supplier sheet; a supplier picked or made there becomes the document's.
    Q_INVOKABLE void pickSupplier() { pickSupplierTask(); }
    // "Qayta urinish" under a header list that could not be read: the
    // lists that failed are read again.
    Q_INVOKABLE void retryLists() { retryListsTask(); }

    QCoro::Task<> pickDateTimeTask();
    QCoro::Task<> pickSupplierTask();
    virtual QCoro::Task<> retryListsTask() = 0;

protected:
    // Another warehouse was chosen (`changed` follows).
    virtual void warehouseChosen() {}
    // What the supplier sheet opens with.
    virtual QVariantMap supplierSheetOptions() const;
    // The currencies as listed, each offered as "code (label)"; none when
    // the list could not be read.
    void setCurrencies(const std::optional<QList<Currency>> &currencies);

    std::optional<Customer> m_supplier;
    DocumentHeader m_header;
    QList<Currency> m_currencies;
    DocumentPick m_currency;
    QString m_currencyLabel = QStringLiteral("so'm");
};
