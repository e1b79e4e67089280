/*
 * Supplies the product form with its countries of origin: a fixed table of codes and Uzbek names,
 * a text search over it and a lookup from code to name. The search and the lookup both scan the
 * one list that countryTable() returns, so a country added there is found by both. The table is
 * never changed after it is built, and the functions keep no other state.
 */
#include "features/products/country_table.h"

namespace productform {

// The returned reference stays valid until the program ends its statics, so callers may iterate it
// without a copy.
const QList<CountryRow> &countryTable()
{
    // Built on the first call and shared by later ones; the language makes that first construction
    // thread-safe. Row order is what the user sees, so a new country goes where it should be
    // listed. Codes must stay upper-case and unique, because countryName compares them exactly and
    // stops at the first match.
    static const QList<CountryRow> rows{
        {QStringLiteral("UZ"), QStringLiteral("O'zbekiston")},
        {QStringLiteral("RU"), QStringLiteral("Rossiya")},
        {QStringLiteral("CN"), QStringLiteral("Xitoy")},
        {QStringLiteral("KR"), QStringLiteral("Janubiy Koreya")},
        {QStringLiteral("KP"), QStringLiteral("Shimoliy Koreya")},
        {QStringLiteral("JP"), QStringLiteral("Yaponiya")},
        {QStringLiteral("DE"), QStringLiteral("Germaniya")},
        {QStringLiteral("TR"), QStringLiteral("Turkiya")},
        {QStringLiteral("US"), QStringLiteral("AQSh")},
        {QStringLiteral("IN"), QStringLiteral("Hindiston")},
        {QStringLiteral("KZ"), QStringLiteral("Qozog'iston")},
        {QStringLiteral("KG"), QStringLiteral("Qirg'iziston")},
        {QStringLiteral("TJ"), QStringLiteral("Tojikiston")},
        {QStringLiteral("TM"), QStringLiteral("Turkmaniston")},
        {QStringLiteral("AF"), QStringLiteral("Afg'oniston")},
        {QStringLiteral("IR"), QStringLiteral("Eron")},
        {QStringLiteral("AE"), QStringLiteral("BAA")},
        {QStringLiteral("SA"), QStringLiteral("Saudiya Arabistoni")},
        {QStringLiteral("FR"), QStringLiteral("Fransiya")},
        {QStringLiteral("IT"), QStringLiteral("Italiya")},
        {QStringLiteral("ES"), QStringLiteral("Ispaniya")},
        {QStringLiteral("PT"), QStringLiteral("Portugaliya")},
        {QStringLiteral("GB"), QStringLiteral("Buyuk Britaniya")},
        {QStringLiteral("PL"), QStringLiteral("Polsha")},
        {QStringLiteral("BY"), QStringLiteral("Belarus")},
        {QStringLiteral("UA"), QStringLiteral("Ukraina")},
        {QStringLiteral("CZ"), QStringLiteral("Chexiya")},
        {QStringLiteral("SK"), QStringLiteral("Slovakiya")},
        {QStringLiteral("HU"), QStringLiteral("Vengriya")},
        {QStringLiteral("RO"), QStringLiteral("Ruminiya")},
        {QStringLiteral("BG"), QStringLiteral("Bolgariya")},
        {QStringLiteral("GR"), QStringLiteral("Gretsiya")},
        {QStringLiteral("NL"), QStringLiteral("Niderlandiya")},
        {QStringLiteral("BE"), QStringLiteral("Belgiya")},
        {QStringLiteral("AT"), QStringLiteral("Avstriya")},
        {QStringLiteral("CH"), QStringLiteral("Shveytsariya")},
        {QStringLiteral("SE"), QStringLiteral("Shvetsiya")},
        {QStringLiteral("NO"), QStringLiteral("Norvegiya")},
        {QStringLiteral("FI"), QStringLiteral("Finlyandiya")},
        {QStringLiteral("DK"), QStringLiteral("Daniya")},
        {QStringLiteral("IE"), QStringLiteral("Irlandiya")},
        {QStringLiteral("CA"), QStringLiteral("Kanada")},
        {QStringLiteral("MX"), QStringLiteral("Meksika")},
        {QStringLiteral("BR"), QStringLiteral("Braziliya")},
        {QStringLiteral("AR"), QStringLiteral("Argentina")},
        {QStringLiteral("AU"), QStringLiteral("Avstraliya")},
        {QStringLiteral("NZ"), QStringLiteral("Yangi Zelandiya")},
        {QStringLiteral("ID"), QStringLiteral("Indoneziya")},
        {QStringLiteral("MY"), QStringLiteral("Malayziya")},
        {QStringLiteral("TH"), QStringLiteral("Tailand")},
        {QStringLiteral("VN"), QStringLiteral("Vyetnam")},
        {QStringLiteral("PH"), QStringLiteral("Filippin")},
        {QStringLiteral("SG"), QStringLiteral("Singapur")},
        {QStringLiteral("PK"), QStringLiteral("Pokiston")},
        {QStringLiteral("BD"), QStringLiteral("Bangladesh")},
        {QStringLiteral("IL"), QStringLiteral("Isroil")},
        {QStringLiteral("EG"), QStringLiteral("Misr")},
        {QStringLiteral("ZA"), QStringLiteral("Janubiy Afrika")},
        {QStringLiteral("AZ"), QStringLiteral("Ozarbayjon")},
        {QStringLiteral("GE"), QStringLiteral("Gruziya")},
        {QStringLiteral("AM"), QStringLiteral("Armaniston")},
        {QStringLiteral("TW"), QStringLiteral("Tayvan")},
        {QStringLiteral("HK"), QStringLiteral("Gonkong")},
        {QStringLiteral("QA"), QStringLiteral("Qatar")},
        {QStringLiteral("KW"), QStringLiteral("Quvayt")},
        {QStringLiteral("IQ"), QStringLiteral("Iroq")},
        {QStringLiteral("SY"), QStringLiteral("Suriya")},
        {QStringLiteral("JO"), QStringLiteral("Iordaniya")},
        {QStringLiteral("LT"), QStringLiteral("Litva")},
        {QStringLiteral("LV"), QStringLiteral("Latviya")},
        {QStringLiteral("EE"), QStringLiteral("Estoniya")},
        {QStringLiteral("RS"), QStringLiteral("Serbiya")},
        {QStringLiteral("HR"), QStringLiteral("Xorvatiya")},
        {QStringLiteral("SI"), QStringLiteral("Sloveniya")},
    };
    return rows;
}

// A plain substring search, not a prefix one. For example, " DE " becomes "de" and gives DE by its
// code, then NL (Niderlandiya) and BD (Bangladesh) by their names, in that table order.
QList<CountryRow> filterCountries(const QString &query)
{
    // QString::toLower does not depend on the system locale, so a query matches the same rows on
    // every machine.
    const QString q = query.trimmed().toLower();
    // A query of blanks only counts as no query and gives the whole table. The copy is cheap, as
    // QList shares its data until one side changes.
    if (q.isEmpty())
        return countryTable();
    QList<CountryRow> out;
    // Code and name are tested separately, so a query cannot match across the two. A row that
    // matches both is still added once.
    for (const CountryRow &row : countryTable())
        if (row.name.toLower().contains(q) || row.code.toLower().contains(q))
            out.append(row);
    // Empty when nothing matches, which callers must expect.
    return out;
}

// Unlike the search, this compares the code as it stands, without trimming or lower-casing: "UZ"
// gives "O'zbekiston", while "uz" is not found and comes back as "uz".
QString countryName(const QString &code)
{
    if (code.isEmpty())
        return {};
    for (const CountryRow &row : countryTable())
        if (row.code == code)
            return row.name;
    // Returning the code keeps an unlisted country visible in the field instead of making it look
    // unset.
    return code;
}

} // namespace productform
