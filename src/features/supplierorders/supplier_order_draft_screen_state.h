/*
 * Holds the state behind the page for one supplier's draft order. The supplier has to be set
 * before started() runs init, which reads the draft by m_supplierId. From then on m_lines is the
 * source for rows, heading, total and request. Properties hang on three signals: supplierChanged
 * for texts with the name, totalChanged for figures from the lines, changed for load and save
 * state.
 */
#pragma once

#include "backoffice/action_key.h"
#include "catalogue/document_lines.h"
#include "catalogue/document_screen_state.h"
#include "features/supplierorders/supplier_order_rows.h"
#include "features/supplierorders/supplier_order_sender.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// One supplier's reorder draft turned into an order: the proposed lines
// with their quantity and price, saved, then offered to the supplier by
// Telegram. The page closes with true once an order exists.
class SupplierOrderDraftScreenState : public DocumentScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString supplierId MEMBER m_supplierId NOTIFY supplierChanged)
    Q_PROPERTY(QString supplierName MEMBER m_supplierName NOTIFY supplierChanged)
    Q_PROPERTY(QString title READ title NOTIFY supplierChanged)
    // Why there is no draft; the page can only be left then.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(bool hasTelegram READ hasTelegram NOTIFY changed)
    Q_PROPERTY(QString telegramWarning READ telegramWarning NOTIFY supplierChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY supplierChanged)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(QString heading READ heading NOTIFY totalChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    using DocumentScreenState::DocumentScreenState;
    // Ends the guard while the members still exist, so a coroutine that resumes later finds it
    // ended and returns.
    ~SupplierOrderDraftScreenState() override { endAlive(); }

    void setSupplier(const QString &id, const QString &name);
    QString title() const { return QStringLiteral("Buyurtma: ") + m_supplierName; }
    QString failure() const { return m_failure; }
    bool hasTelegram() const { return m_hasTelegram; }
    QString telegramWarning() const;
    QString emptyText() const;
    RecordListModelBase *lines() { return m_lines.model(); }
    const QList<DraftLineRow> &lineRows() const { return m_lines.rows(); }
    QString heading() const;
    QString totalText() const;
    bool saving() const { return m_saving; }

    // In this and the next two calls a row outside the lines is ignored.
    Q_INVOKABLE void setQuantity(int row, const QString &text);
    Q_INVOKABLE void setPrice(int row, const QString &text);
    Q_INVOKABLE void removeLine(int row);
    // Starts the task without waiting for it; the outcome shows through saving, the snack bar and
    // the closing page.
    Q_INVOKABLE void save() { saveTask(); }

    QCoro::Task<> init();
    void started() override { init(); }
    QCoro::Task<> saveTask();

Q_SIGNALS:
    // Sent by setSupplier, and by Qt when QML writes one of the MEMBER properties to a new value.
    void supplierChanged();
    void totalChanged();

private:
    void showLines();
    QCoro::Task<> offerSending(QString orderId);

    QString m_supplierId;
    QString m_supplierName;
    // Filled only when init got no draft.
    QString m_failure;
    bool m_hasTelegram = false;
    // None until a draft with a warehouse is read; saveTask refuses to go on without it.
    std::optional<QString> m_warehouseId;
    DocumentLines<DraftLine, DraftLineRow> m_lines;
    // True from just before the create request until its answer, not during the Telegram question.
    bool m_saving = false;
    // For creating the order only; m_sender has its own key for sending it.
    RetryKey m_saveKey;
    SupplierOrderSender m_sender;
};
