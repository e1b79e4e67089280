#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/supplier_order.h"
#include "features/supplierorders/supplier_order_rows.h"
#include "features/supplierorders/supplier_order_sender.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// The orders placed with suppliers: the list, one order's sheet with
// receiving and sending it, the automatic run over every supplier, and a
// new order from one supplier's draft.
class SupplierOrdersScreenState : public ListScreenState<SupplierOrderRow>
{
    Q_OBJECT
    QML_ELEMENT
    // A load or an automatic run is under way: the buttons that start one wait.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using ListScreenState::ListScreenState;
    ~SupplierOrdersScreenState() override { endAlive(); }

    bool busy() const { return m_busy > 0; }
    const QList<SupplierOrder> &orders() const { return m_orders; }

    Q_INVOKABLE void openDetail(int row) { openDetailTask(row); }
    Q_INVOKABLE void autoReorder() { autoReorderTask(); }
    Q_INVOKABLE void newOrder() { newOrderTask(); }

    QCoro::Task<> load() override;
    QCoro::Task<> openDetailTask(int row);
    QCoro::Task<> receive(QString id);
    QCoro::Task<> sendTelegram(QString id, QString supplierName);
    QCoro::Task<> autoReorderTask();
    QCoro::Task<> newOrderTask();

Q_SIGNALS:
    void busyChanged();

private:
    void setBusy(bool on);

    QList<SupplierOrder> m_orders;
    int m_busy = 0;
    // Each action keeps its key while it is tried again after a lost answer.
    RetryKey m_receiveKey;
    SupplierOrderSender m_sender;
    RetryKey m_reorderKey;
};
