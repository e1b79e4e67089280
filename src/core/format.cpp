/*
 * Turns amounts, quantities, times and search texts into strings to show or compare. The functions
 * build on each other: moneySpaced() rewrites the result of money(), and the Tashkent formatters
 * go through toTashkent(). normSearch() and appendNormSearch() draw on one table of removed signs
 * and must fold a text alike, or searches would miss. The FmtQml methods sort out the QML values
 * and pass them on.
 */
#include "core/format.h"

#include "core/phone_input.h"
#include "core/search_fold.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace fmt {
namespace {

constexpr int tashkentOffsetSecs = 5 * 3600;

const QLocale &moneyLocale()
{
    // A fixed locale, so the computer's own settings cannot change the separators.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString p2(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Sorted for binary search.
constexpr std::array<char32_t, 45> removedFromSearch = [] {
    // Grouped by kind here and sorted at compile time. The size must match the list: with fewer
    // entries the rest would be zeros, and U+0000 would be removed too.
    std::array<char32_t, 45> set{
        // straight quotes and accents
        0x0022, 0x0027, 0x0060, 0x00B4,
        // signs typed in place of an apostrophe
        0x00B0, 0x00BA, 0x02B9, 0x02BA, 0x02BB, 0x02BC, 0x02C8, 0x02CA, 0x02CB, 0x02DA, 0x02DD,
        // typographic quotes and primes
        0x2018, 0x2019, 0x201C, 0x201D, 0x2032, 0x2033,
        // punctuation
        0x002E, 0x002C, 0x002D, 0x2013, 0x2014, 0x002F, 0x005C, 0x005F,
        // brackets
        0x0028, 0x0029, 0x005B, 0x005D, 0x007B, 0x007D,
        // other signs
        0x003A, 0x003B, 0x0021, 0x003F, 0x002A, 0x0023, 0x0026, 0x002B, 0x00B7, 0x2116};
    std::sort(set.begin(), set.end());
    return set;
}();

} // namespace

QString money(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("—");
    double whole = std::round(amount); // halves away from zero
    // -0.4 rounds to negative zero, which equals 0 and is replaced by the positive one.
    if (whole == 0)
        whole = 0; // no "-0"
    return moneyLocale().toString(whole, 'f', 0);
}

QString moneySpaced(double amount)
{
    // No decimals are printed, so every comma is a thousands separator; the dash for a non-finite
    // amount passes through unchanged.
    return money(amount).replace(QLatin1Char(','), QChar(0x00A0));
}

QString qty(double quantity)
{
    if (!std::isfinite(quantity))
        return QStringLiteral("—");
    // Whole values use 'f', as 'g' in its shortest form could turn 1000000 into "1e+06".
    if (quantity == std::trunc(quantity))
        return QString::number(quantity == 0 ? 0.0 : quantity, 'f', 0);
    return QString::number(quantity, 'g', QLocale::FloatingPointShortest);
}

QDateTime toTashkent(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    // The result is still marked as UTC, so only its fields are meaningful: 20:30 UTC on 31
    // December reads 01:30 on 1 January. The formatters below shift by themselves; giving them
    // this result would add the five hours twice.
    return time.toUTC().addSecs(tashkentOffsetSecs);
}

QString fmtDate(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    const QDate d = toTashkent(time).date();
    return p2(d.day()) + QLatin1Char('.') + p2(d.month()) + QLatin1Char('.') + QString::number(d.year());
}

QString fmtTime(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    const QTime t = toTashkent(time).time();
    return p2(t.hour()) + QLatin1Char(':') + p2(t.minute()) + QLatin1Char(':') + p2(t.second());
}

QString fmtDateTime(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    return fmtDate(time) + QLatin1Char(' ') + fmtTime(time);
}

QString fmtDateStr(const QString &text)
{
    // Texts without a zone read as local time, as ISO-8601 says.
    return fmtDate(QDateTime::fromString(text, Qt::ISODateWithMs));
}

QString localDateTime(const std::optional<QString> &date)
{
    if (!date)
        return {};
    // A text without a zone is already local time, as ISO-8601 says.
    const QDateTime t = QDateTime::fromString(*date, Qt::ISODateWithMs);
    if (!t.isValid())
        return {};
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString normSearch(const QString &text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    const qsizetype n = lower.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = lower.at(i);
        if (c.isHighSurrogate() && i + 1 < n && lower.at(i + 1).isLowSurrogate()) {
            // Every removed sign is in the BMP, so a pair always stays.
            out.append(c);
            out.append(lower.at(++i));
            continue;
        }
        // A surrogate without its partner also gets here and is kept, as the table holds none.
        if (!std::binary_search(removedFromSearch.begin(), removedFromSearch.end(), char32_t(c.unicode())))
            out.append(c);
    }
    return out;
}

// Adds the folded text after what `out` already holds. `text` must not be a view into `out`, whose
// buffer may move when it grows.
void appendNormSearch(QString &out, QStringView text)
{
    static const std::array<bool, 128> asciiRemoved = [] {
        std::array<bool, 128> table{};
        for (char32_t c : removedFromSearch)
            if (c < 128)
                table[c] = true;
        return table;
    }();
    // The 128-entry table and the +32 lowering hold only for ASCII, so a single other character
    // sends the whole text through normSearch().
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (!ascii) {
        out.append(normSearch(text.toString()));
        return;
    }
    // Written in place: a load folds tens of thousands of texts.
    const qsizetype at = out.size();
    out.resize(at + text.size());
    QChar *const begin = out.data();
    QChar *d = begin + at;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (asciiRemoved[u])
            continue;
        *d++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    // Cuts off the room that removed signs left: "Ab-1" added to "x" grows it to 5, writes "ab1"
    // and ends as "xab1".
    out.truncate(d - begin);
}

} // namespace fmt

QString FmtQml::fmtDateStr(const QVariant &text) const
{
    // Null, undefined or any other type from QML gives an empty text.
    if (text.typeId() != QMetaType::QString)
        return {};
    return fmt::fmtDateStr(text.toString());
}

QDateTime FmtQml::toDateTime(const QVariant &time)
{
    if (time.typeId() == QMetaType::QDateTime)
        return time.toDateTime();
    // An invalid time, which the formatters turn into an empty text.
    return {};
}

QString FmtQml::phone(const QString &stored) const
{
    return phoneForDisplay(stored);
}
