#pragma once

#include <QString>
#include <QStringView>

namespace fmt {

// fmt::normSearch(text) appended to `out`, without a copy of the text when
// it is ASCII (a catalogue's texts mostly are, and are folded by the ten
// thousand). `text` must not view `out`, which may be moved as it grows.
void appendNormSearch(QString &out, QStringView text);

} // namespace fmt
