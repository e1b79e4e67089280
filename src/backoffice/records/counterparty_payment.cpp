/*
 * Reads a payment through the inherited readMove and refuses it when that fails.
 */
#include "backoffice/records/counterparty_payment.h"

std::optional<CounterpartyPayment> CounterpartyPayment::fromJson(const QJsonObject &json)
{
    CounterpartyPayment p;
    if (!p.readMove(json))
        return std::nullopt;
    return p;
}
