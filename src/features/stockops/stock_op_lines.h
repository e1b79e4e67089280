#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One product line of a stock-in or write-off as typed.
struct StockOpLine
{
    QString productId;
    QString name;
    QString unit;
    QString qtyText = QStringLiteral("1");
    QString costText = QStringLiteral("0");
    // The last save found text here that is no number.
    bool qtyMarked = false;
    bool costMarked = false;

    // The value a field stands for in the totals: 0 for a blank or a text
    // that is no number.
    double quantity() const;
    double cost() const;
    double total() const { return quantity() * cost(); }
};

namespace stockops {
// A field that holds text which is not a number (a blank is not one).
bool mistyped(const QString &text);
// The sum of the lines' totals, whole, thousands apart, " so'm".
QString totalText(const QList<StockOpLine> &lines);
} // namespace stockops

// A line, every text ready to bind.
struct StockOpLineRow
{
    Q_GADGET
    QML_VALUE_TYPE(stockOpLineRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString qtyLabel MEMBER qtyLabel CONSTANT)
    Q_PROPERTY(QString qtyText MEMBER qtyText CONSTANT)
    Q_PROPERTY(QString costText MEMBER costText CONSTANT)
    Q_PROPERTY(bool qtyMarked MEMBER qtyMarked CONSTANT)
    Q_PROPERTY(bool costMarked MEMBER costMarked CONSTANT)
public:
    QString name;
    QString qtyLabel; // "Miqdor (dona)"
    QString qtyText;
    QString costText;
    bool qtyMarked = false;
    bool costMarked = false;

    static StockOpLineRow of(const StockOpLine &line);
    friend bool operator==(const StockOpLineRow &, const StockOpLineRow &) = default;
};
Q_DECLARE_METATYPE(StockOpLineRow)
