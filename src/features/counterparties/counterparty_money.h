#pragma once

#include <QString>

namespace counterparties {

// An amount as the counterparty screens write it: whole so'm, groups of
// three joined by a plain blank, "-" taken from the value before rounding
// (-0.3 -> "-0"), halves away from zero.
QString money(double amount);
// The same followed by " so'm".
QString som(double amount);

} // namespace counterparties
