#pragma once

#include "backoffice/action_key.h"
#include "backoffice/stock_doc_endpoints.h"
#include "catalogue/document_header.h"
#include "catalogue/document_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <optional>

struct Product;

// The editor of a stock document whose header is one warehouse and a
// comment (an inventory, a stock-in or write-off). It reads the warehouses
// once and starts on localcat::startWarehouse; leaving with unsaved lines
// asks "Chiqib ketilsinmi?". Nothing stays once the page closes.
class StockDocumentState : public DocumentScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *warehouses READ warehouses CONSTANT)
    Q_PROPERTY(QString warehouseId READ warehouseId NOTIFY changed)
    // Of the chosen warehouse in the list; -1 when it is not listed.
    Q_PROPERTY(int warehouseIndex READ warehouseIndex NOTIFY changed)
    // Said in place of the drop-down when the warehouses could not be read.
    Q_PROPERTY(QString warehouseError READ warehouseError NOTIFY changed)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
public:
    using DocumentScreenState::DocumentScreenState;

    bool saving() const { return m_saving; }
    RecordListModelBase *warehouses() { return m_header.warehouse.model(); }
    const QList<DocumentChoice> &warehouseList() const { return m_header.warehouse.entries(); }
    QString warehouseId() const { return m_header.warehouse.id(); }
    int warehouseIndex() const { return m_header.warehouse.index(); }
    QString warehouseError() const { return m_header.warehouse.error(); }
    QString comment() const { return m_header.comment; }
    void setComment(const QString &text);
    // Lines that leaving would drop; a comment or a warehouse alone are not.
    bool hasUnsaved() const { return dirty(); }

    Q_INVOKABLE void chooseWarehouse(const QString &id);
    // "Qayta urinish" of a warehouse list that could not be read.
    Q_INVOKABLE void retryWarehouses() { readWarehouses(); }
    Q_INVOKABLE void scan() { scanAndAdd(); }

    QCoro::Task<> init();
    void started() override { init(); }
    // The warehouses, and the one to start on.
    QCoro::Task<> readWarehouses();
    // The barcode page, then the product found as a line.
    QCoro::Task<> scanAndAdd();
    // The product as a line, as the document takes it.
    virtual void addLine(const Product &product) = 0;

Q_SIGNALS:
    void commentChanged();

protected:
    // "Chiqib ketilsinmi?", with no third answer.
    std::optional<LeaveQuestion> leaveQuestion() const override;
    // Another warehouse was chosen.
    virtual void warehouseChosen() {}
    void setSaving(bool on);
    // False while a save is on its way, or without a warehouse, which the
    // snack bar says.
    bool readyToSave();
    // The save: `request` written by `write` with its key while "saving"
    // shows; the number the server gave, or none after a refusal (the snack
    // bar says why) or once the page is gone.
    template <typename Request>
    QCoro::Task<std::optional<QString>>
    send(Request request, QCoro::Task<WriteResult> (StockDocEndpoints::*write)(Request, ActionKey))
    {
        const ActionKey key = m_saveKey.keyFor(request);
        StockDocEndpoints &endpoints = StockDocEndpoints::of(ctx());
        setSaving(true);
        const auto alive = this->alive();
        const WriteResult result = co_await (endpoints.*write)(std::move(request), key);
        if (!alive)
            co_return std::nullopt;
        co_return settle(result);
    }
    // The documents' history page, titled.
    void showHistory(const QString &title, bool showTotal, const QString &loader);

    DocumentHeader m_header;

private:
    std::optional<QString> settle(const WriteResult &result);

    RetryKey m_saveKey;
    bool m_saving = false;
};
