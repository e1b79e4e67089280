#pragma once

#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/product_hit.h"
#include "backoffice/records/sale.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

// One line of the sale editor, as typed: the quantity and price stay texts
// so what the user sees is what is kept; their values are read from them.
struct SaleEditLine
{
    Q_GADGET
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString qtyText MEMBER qtyText)
    Q_PROPERTY(QString priceText MEMBER priceText)
    Q_PROPERTY(double total READ total)
public:
    QString productId;
    QString name;
    QString imageUrl;
    QString qtyText;
    QString priceText;

    double qtyVal() const;
    double priceVal() const;
    double total() const { return qtyVal() * priceVal(); }

    // A line of the sale.
    static SaleEditLine fromItem(const SaleLine &item);
    // A product picked to add, at quantity 1 and its base sale price.
    static SaleEditLine fromProduct(const ProductHit &product);

    bool operator==(const SaleEditLine &) const = default;
};
Q_DECLARE_METATYPE(SaleEditLine)

namespace saleedit {

// The payment types the editor offers, in order, and their texts.
const QStringList &payCodes();
const QStringList &payTexts();
// The choice the selector shows for a code: its index among the offered
// ones; -1 for a known code not offered (CARD, MIXED); 0 ("Naqd") for an
// unknown one.
int payIndexOf(const QString &code);

// A whole number without decimals (3), any other as its shortest text (2.5).
QString numberText(double value);
// The "items" of the update: the lines with a quantity above 0, in order.
QList<DocItemInput> itemsToSend(const QList<SaleEditLine> &lines);
// What the lines sent come to: the paid amount of a sale not on debt.
double totalOf(const QList<SaleEditLine> &lines);

} // namespace saleedit
