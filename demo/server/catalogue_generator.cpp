/*
 * Makes up a shop's catalogue as JSON: product groups, and products with prices, barcodes and
 * stock per warehouse. A fixed table of groups supplies names, units and price ranges; generate()
 * expands it into name and size combinations, shuffles them, takes as many as asked, sorts them
 * back by group and fills in each product. All random values come from one generator in a fixed
 * order, so the same count and seed give the same catalogue in the same build, and adding,
 * removing or moving a draw changes the values drawn after it.
 */
#include "catalogue_generator.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace catalogue {

namespace {
// One product group: each base is combined with each size, and an empty size leaves the base name
// as it is. A group with no sizes at all would yield no products, hence the lists holding one
// empty string. Prices are in UZS, and the unit "kg" switches on fractional stock in generate().
struct Group
{
    const char *name;
    const char *unit;
    int minPrice;
    int maxPrice;
    QStringList bases;
    QStringList sizes;
};

// Built once, on the first call, and shared by reference. A group's position matters: it is the
// index kept in Combo, and the group's id and supplier are derived from it, so new groups at the
// end leave the existing ids alone.
const QList<Group> &groups()
{
    static const QList<Group> all{
        {"Ichimliklar",
         "dona",
         4000,
         18000,
         {"Coca-Cola", "Pepsi", "Fanta", "Sprite", "Hydrolife suvi", "Nestle Pure Life suvi", "Bon Aqua",
          "Flash energetik", "Dena sharbati", "Rich sharbati", "Nestea choyi", "Lipton Ice Tea"},
         {"0.5 l", "1 l", "1.5 l"}},
        {"Sut mahsulotlari",
         "dona",
         6000,
         45000,
         {"Nestle suti", "Musaffo suti", "Lactel suti", "Musaffo kefiri", "Qatiq", "Tvorog", "Smetana",
          "Gollandskiy pishlog'i", "Sariyog'", "Danone yogurti"},
         {"200 g", "400 g", "900 g", "1 l"}},
        {"Non va pishiriqlar",
         "dona",
         3000,
         25000,
         {"Buxanka non", "Tandir non", "Patir non", "Baton", "Krossant", "Somsa", "Yubileynoe pechenyesi",
          "Artek vaflisi", "7 Days kruassani", "Pryanik"},
         {"", "300 g", "500 g"}},
        {"Go'sht mahsulotlari",
         "kg",
         45000,
         150000,
         {"Mol go'shti", "Qo'y go'shti", "Tovuq filesi", "Tovuq soni", "Qiyma", "Doktorskaya kolbasasi",
          "Sosiska", "Qazi"},
         {""}},
        {"Meva va sabzavotlar",
         "kg",
         5000,
         35000,
         {"Olma", "Banan", "Apelsin", "Kartoshka", "Piyoz", "Sabzi", "Pomidor", "Bodring", "Limon", "Uzum",
          "Anor", "Mandarin"},
         {""}},
        {"Bakaleya",
         "dona",
         8000,
         90000,
         {"Lazer guruchi", "Devzira guruchi", "Makfa makaroni", "Oliy nav un", "Shakar", "Tuz", "Grechka",
          "No'xat", "Mosh", "Paxta yog'i", "Kungaboqar yog'i"},
         {"1 kg", "2 kg", "5 kg", "1 l"}},
        {"Choy va qahva",
         "dona",
         10000,
         120000,
         {"Ahmad Tea", "Greenfield", "Choy 95", "Nescafe Gold", "Jacobs Monarch", "Lipton", "Maccoffee 3in1"},
         {"25 paket", "100 g", "200 g"}},
        {"Shirinliklar",
         "dona",
         5000,
         45000,
         {"Snickers", "Mars", "Twix", "KitKat", "Alpen Gold", "Milka", "Roshen konfeti", "Chupa Chups",
          "M&M's", "Bounty"},
         {"50 g", "90 g", "200 g"}},
        {"Konservalar",
         "dona",
         9000,
         40000,
         {"Tushonka", "Sayra konservasi", "No'xat konservasi", "Bonduelle makkajo'xorisi", "Tomat pastasi",
          "Bodring marinadi", "Heinz ketchupi", "Maheev mayonezi"},
         {"300 g", "500 g"}},
        {"Gigiyena",
         "dona",
         9000,
         160000,
         {"Colgate tish pastasi", "Head & Shoulders shampuni", "Safeguard sovuni", "Dove sovuni",
          "Gillette ustarasi", "Pampers tagliklari", "Nivea kremi", "Rexona dezodoranti"},
         {"", "100 ml", "250 ml", "400 ml"}},
        {"Maishiy kimyo",
         "dona",
         12000,
         140000,
         {"Ariel kir yuvish kukuni", "Tide kukuni", "Fairy idish yuvish vositasi", "Domestos", "Persil geli",
          "Mr. Proper", "Vanish"},
         {"450 g", "1 kg", "3 kg", "500 ml"}},
        {"Muzqaymoq",
         "dona",
         4000,
         35000,
         {"Plombir", "Eskimo", "Baskin muzqaymog'i", "Magnum", "Rajab muzqaymog'i"},
         {"80 g", "500 g"}},
        {"Bolalar uchun",
         "dona",
         8000,
         180000,
         {"Agusha pyuresi", "Nutrilon", "FrutoNyanya sharbati", "Heinz bolalar pechenyesi", "Hipp bo'tqasi"},
         {"90 g", "200 g", "400 g"}},
        {"Kanselyariya",
         "dona",
         2000,
         60000,
         {"48 varaqli daftar", "BIC ruchkasi", "Qalam", "SvetoCopy A4 qog'ozi", "Marker", "PVA yelimi",
          "Chizg'ich"},
         {""}},
    };
    return all;
}

const QStringList kSuppliers{"cp-s1", "cp-s2", "cp-s3", "cp-s4", "cp-s5", "cp-s6"};
const QStringList kWarehouses{"wh-1", "wh-2", "wh-main"};
// Repeats act as weights, as one entry is drawn evenly: UZ comes up in 4 draws of 9, each other
// country in 1 of 9.
const QStringList kCountries{"UZ", "UZ", "UZ", "UZ", "RU", "KZ", "TR", "CN", "DE"};

// Rounds to the nearest multiple of step, which must not be 0: 4260 with step 500 is 8.52 steps,
// so 9 steps, 4500.
double roundTo(double v, double step)
{
    return std::round(v / step) * step;
}

// A product before its details are drawn: group is an index into groups(), name already includes
// the size.
struct Combo
{
    int group;
    QString name;
};
} // namespace

// Appends the check digit, with weights 1 and 3 alternating from the left. The input must be
// exactly twelve digits, which isn't checked here. For 478200000000 the sum is 4 + 21 + 8 + 6 =
// 39, so the digit is 1; the outer % 10 turns a 10 into 0 when the sum is already a multiple of
// ten.
QString ean13(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 ? 3 : 1);
    return twelveDigits + QString::number((10 - sum % 10) % 10);
}

QJsonObject generate(int count, quint32 seed)
{
    QRandomGenerator rng(seed);
    QList<Combo> combos;
    for (int g = 0; g < groups().size(); ++g)
        for (const QString &base : groups()[g].bases)
            for (const QString &size : groups()[g].sizes)
                combos.append({g, size.isEmpty() ? base : base + u' ' + size});
    // Without the shuffle a small count would take products from the first groups only.
    std::shuffle(combos.begin(), combos.end(), rng);

    QList<Combo> picked;
    for (int i = 0; i < count; ++i) {
        // Past the last combination the list starts again, with a number to keep names apart: with
        // 300 combinations, i = 650 takes combination 50 and adds " #3".
        Combo c = combos[i % combos.size()];
        if (i >= combos.size())
            c.name += QStringLiteral(" #%1").arg(i / combos.size() + 1);
        picked.append(c);
    }
    // Brings each group's products together, so the numbers given below run group by group; being
    // stable, the sort keeps the shuffled order within a group.
    std::stable_sort(picked.begin(), picked.end(),
                     [](const Combo &a, const Combo &b) { return a.group < b.group; });

    // One row for every group, even one with no product picked, in the order of groups(), because
    // the products below look up their groupId by the same index.
    QJsonArray groupRows;
    for (int g = 0; g < groups().size(); ++g)
        groupRows.append(QJsonObject{{"id", QStringLiteral("grp-%1").arg(g + 1, 2, 10, QChar(u'0'))},
                                     {"name", QString::fromUtf8(groups()[g].name)}});

    QJsonArray products;
    for (int i = 0; i < picked.size(); ++i) {
        const Group &g = groups()[picked[i].group];
        const bool byWeight = QLatin1String(g.unit) == QLatin1String("kg");
        // Six digits is a minimum width, not a limit: product 1000000 simply gets seven.
        const QString id = QStringLiteral("prd-%1").arg(i + 1, 6, 10, QChar(u'0'));
        // bounded() excludes its upper end, but rounding can still reach maxPrice: 17999 becomes
        // 18000.
        const double sale = roundTo(g.minPrice + rng.bounded(g.maxPrice - g.minPrice), 500);
        // The purchase price is 68 to 84 percent of the sale price: a sale price of 10000 and a
        // draw of 5 give 0.73, so 7300.
        const double buy = roundTo(sale * (0.68 + rng.bounded(17) / 100.0), 100);
        // The barcode's input is 478 plus nine digits, the twelve ean13() needs; adding i to
        // 200000000 keeps that length and makes each barcode differ.
        QJsonObject p{{"id", id},
                      {"name", picked[i].name},
                      {"productNumber", i + 1},
                      {"article", QStringLiteral("ART-%1").arg(i + 1, 5, 10, QChar(u'0'))},
                      {"barcode", ean13(QStringLiteral("478%1").arg(200000000 + i))},
                      {"unit", QString::fromLatin1(g.unit)},
                      {"salePrice", sale},
                      {"retailPrice", sale},
                      {"buyPrice", buy},
                      {"saleCurrencyCode", "UZS"},
                      {"buyCurrencyCode", "UZS"},
                      {"groupId", groupRows[picked[i].group].toObject().value("id")},
                      {"supplierId", kSuppliers[picked[i].group % kSuppliers.size()]},
                      {"countryCode", kCountries[rng.bounded(int(kCountries.size()))]},
                      {"minStock", byWeight ? 2 : 5},
                      {"type", "PRODUCT"}};
        // A few products have no picture, so the placeholder shows too.
        if (rng.bounded(10) != 0)
            p.insert("imageUrl", QStringLiteral("/media/products/%1.png").arg(id));
        QJsonObject stock;
        for (const QString &wh : kWarehouses) {
            // Of 100 rolls, 6 mean out of stock, 8 a low stock of 1 to 4, and the rest 6 to 125 in
            // wh-main or 6 to 65 elsewhere.
            const int roll = rng.bounded(100);
            double q = roll < 6    ? 0
                       : roll < 14 ? 1 + rng.bounded(4)
                                   : 6 + rng.bounded(wh == "wh-main" ? 120 : 60);
            // Weighed goods get an extra 0 to 0.9 kg; a stock of zero is left alone so that out of
            // stock stays exactly 0.
            if (byWeight && q > 0)
                q = roundTo(q + rng.bounded(10) / 10.0, 0.1);
            stock.insert(wh, q);
        }
        p.insert("stock", stock);
        products.append(p);
    }
    return QJsonObject{{"groups", groupRows}, {"products", products}};
}

} // namespace catalogue
