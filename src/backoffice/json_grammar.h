#pragma once

#include <QByteArray>
#include <string_view>

// True when QJsonDocument would read the body (nesting, texts and numbers
// by its rules, a byte-order mark before it), checked without recursion.
bool catalogueWellFormed(const QByteArray &body);

// A JSON number token as QJsonDocument reads it: every digit counts; one
// beyond a double, or too small for one though not written as zero, fails.
bool readNumber(std::string_view token, double &out);
