/*
 * Converts a line's typed texts to numbers and writes the dependent text back: the total after a
 * quantity or price, the price after a total.
 */
#include "features/receiving/receiving_line.h"

#include "core/doc_numbers.h"

#include <cmath>

double ReceivingLine::qtyVal() const
{
    return docnum::readNumber(qtyText);
}

double ReceivingLine::priceVal() const
{
    return m_exactPrice ? *m_exactPrice : docnum::readNumber(priceText);
}

double ReceivingLine::totalVal() const
{
    return docnum::readNumber(totalText);
}

double ReceivingLine::total() const
{
    const double value = qtyVal() * priceVal();
    return std::isfinite(value) ? value : 0.0;
}

void ReceivingLine::editQty(const QString &text)
{
    qtyText = text;
    recalcTotal();
}

void ReceivingLine::editPrice(const QString &text)
{
    priceText = text;
    // priceVal() prefers the exact price, so a leftover one would override what was just typed.
    m_exactPrice.reset();
    m_priceTyped = true;
    recalcTotal();
}

void ReceivingLine::editTotal(const QString &text)
{
    totalText = text;
    // A typed total counts as a typed price, even when the quantity is 0 and no price can be
    // derived.
    m_priceTyped = true;
    recalcPrice();
}

void ReceivingLine::setPrice(double exact)
{
    if (!std::isfinite(exact))
        exact = 0.0;
    m_exactPrice = exact;
    priceText = docnum::qtyStr(exact);
    recalcTotal();
}

void ReceivingLine::recalcTotal()
{
    totalText = docnum::qtyStr(total());
}

void ReceivingLine::recalcPrice()
{
    const double qty = qtyVal();
    // Guards the division: a total of 50 gives a price of 12.5 for quantity 4, but leaves the
    // price untouched for quantity 0.
    if (qty <= 0)
        return;
    const double price = totalVal() / qty;
    priceText = docnum::qtyStr(std::isfinite(price) ? price : 0.0);
    m_exactPrice.reset();
}
