#pragma once

#include <QString>
#include <optional>

namespace productform {

// The EAN-13 check digit of the first twelve digits of `twelve`.
int ean13Check(const QString &twelve);
// An in-store EAN-13 code: "2", eleven random digits, the check digit.
QString generateBarcode();

// A stored number as a form input shows it: none and 0 give an empty text,
// a whole value its digits (1500.0 -> "1500"), any other the shortest text
// that reads back the same (12.5 -> "12.5").
QString formatNumber(std::optional<double> value);

} // namespace productform
