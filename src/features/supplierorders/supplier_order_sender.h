#pragma once

#include "backoffice/action_key.h"
#include "ui/alive_guard.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class AppContext;

// Sends an order to its supplier by Telegram, from the draft or the list:
// one key for every try of the same order.
class SupplierOrderSender
{
public:
    ~SupplierOrderSender() { m_alive.end(); }

    // What the snack bar says after the try; none once the sender is gone.
    QCoro::Task<std::optional<QString>> send(AppContext &ctx, QString orderId, QString supplierName);

private:
    RetryKey m_key;
    AliveGuard m_alive;
};
