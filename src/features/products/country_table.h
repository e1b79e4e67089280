#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One country of origin: ISO 3166-1 alpha-2 code and Uzbek name.
struct CountryRow
{
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString code;
    QString name;

    bool operator==(const CountryRow &) const = default;
};
Q_DECLARE_METATYPE(CountryRow)

namespace productform {

// The countries the form offers, in the order the sheet lists them.
const QList<CountryRow> &countryTable();
// Rows whose name or code holds the trimmed query, ignoring case, in table order.
QList<CountryRow> filterCountries(const QString &query);
// The name the form's field shows: empty for no code, the code itself when
// the table lacks it.
QString countryName(const QString &code);

} // namespace productform
