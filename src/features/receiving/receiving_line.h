#pragma once

#include <QString>
#include <optional>

// One product on a receiving: the three field texts as the user sees them
// and the arithmetic between them. The texts change only through the
// methods below, so what one recalculation writes never starts the other.
struct ReceivingLine
{
    QString productId;
    QString name;
    QString unit = QStringLiteral("dona");
    QString imageUrl;
    // The stock figure taken when the line was made; none for a stored line,
    // whose stock is known only once its warehouse's stock is read.
    std::optional<double> stock;
    // That read failed: the line says so instead of showing a figure.
    bool stockUnread = false;

    QString qtyText = QStringLiteral("1");
    QString priceText = QStringLiteral("0");
    QString totalText = QStringLiteral("0");

    double qtyVal() const;
    // The exact price the program wrote, else the price text's value.
    double priceVal() const;
    double totalVal() const;
    // What the line counts for: quantity × price, 0 when that is not finite.
    double total() const;
    // The user has typed a price or total; the program writes no price
    // from a cost answer after that.
    bool priceTyped() const { return m_priceTyped; }

    // Typing, or the cursor placed in the quantity or price field: the total
    // follows. A typed total sets the price while the quantity is above 0.
    void editQty(const QString &text);
    void editPrice(const QString &text);
    void editTotal(const QString &text);
    void touch() { recalcTotal(); }
    // A price from a stored document, a currency change or a cost answer:
    // its exact value counts until the user types this line's price or
    // total, so rounding the shown text never drifts the amounts.
    void setPrice(double exact);

private:
    void recalcTotal();
    void recalcPrice();

    std::optional<double> m_exactPrice;
    bool m_priceTyped = false;
};
