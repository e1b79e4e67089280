/*
 * Sends one order by Telegram under a retry key and turns the result into the sentence to show,
 * leaving the showing to the caller.
 */
#include "features/supplierorders/supplier_order_sender.h"

#include "backoffice/supplier_order_endpoints.h"

QCoro::Task<std::optional<QString>> SupplierOrderSender::send(AppContext &ctx, QString orderId,
                                                              QString supplierName)
{
    const auto alive = m_alive.watch();
    SupplierOrderEndpoints &endpoints = SupplierOrderEndpoints::of(ctx);
    const SupplierOrderSend request{orderId};
    const ActionKey key = m_key.keyFor(request);
    const WriteResult r = co_await endpoints.sendSupplierOrderTelegram(request, key);
    // Once the sender is gone m_key is gone too, so it must not be settled.
    if (!alive)
        co_return std::nullopt;
    m_key.settle(r);
    if (r.ok && !r.hasError())
        co_return supplierName + QStringLiteral("ga Telegram orqali yuborildi");
    co_return r.errorText().isEmpty() ? QStringLiteral("Yuborilmadi") : r.errorText();
}
