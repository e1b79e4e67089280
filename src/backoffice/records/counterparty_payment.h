#pragma once

#include "backoffice/records/money_move.h"

#include <QJsonObject>
#include <optional>

// One payment on a counterparty's account: received from it ("INCOMING")
// or paid to it (any other type).
struct CounterpartyPayment : MoneyMove
{
    bool incoming() const { return type == u"INCOMING"; }

    static std::optional<CounterpartyPayment> fromJson(const QJsonObject &json);
};
