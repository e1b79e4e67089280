#include "core/typed_number.h"

#include <QLocale>
#include <cmath>

std::optional<double> parseTypedNumber(const QString &text, GroupBlanks blanks)
{
    QString t = text.trimmed();
    if (blanks == GroupBlanks::Allowed)
        t.removeIf([](QChar c) { return c.isSpace(); });
    t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale: the reading must not change with the machine's settings.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
