#pragma once

#include <QString>
#include <optional>

// Whether blanks may stand between digit groups ("1 000" for 1000).
enum class GroupBlanks { Refused, Allowed };

// A number the user typed: trimmed, "," read as "."; none for a blank, for
// anything that is not a number, and for "inf", "nan" or a value beyond the
// range of a double.
std::optional<double> parseTypedNumber(const QString &text, GroupBlanks blanks = GroupBlanks::Refused);
