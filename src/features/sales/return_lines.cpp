/*
 * Keeps the editable quantities of a return, starting with the whole sale going back. minus() and
 * plus() work out a bounded quantity and hand it to setRet(), which replaces the rows and signals
 * the change so that the total is read again. The request is built from the same rows, leaving out
 * those reduced to zero.
 */
#include "features/sales/return_lines.h"

#include "core/format.h"
#include "features/sales/sale_view.h"

#include <algorithm>

QString ReturnLine::retText() const
{
    return fmt::qty(ret);
}

QString ReturnLine::amountText() const
{
    return fmt::moneySpaced(price) + QStringLiteral(" so'm · Jami: ") + saleview::som(price * ret);
}

ReturnLines::ReturnLines(const Sale &sale, QObject *parent)
    : QObject(parent)
{
    QList<ReturnLine> lines;
    // The quantity is given twice, as the amount sold and as the starting amount to return.
    for (const SaleLine &l : sale.items)
        lines << ReturnLine{l.productId, l.name, l.imageUrl, l.quantity, l.price, l.quantity};
    m_rows.replace(std::move(lines));
}

QString ReturnLines::totalText() const
{
    double sum = 0;
    for (const ReturnLine &l : m_rows.items())
        sum += l.price * l.ret;
    return QStringLiteral("Jami: ") + saleview::som(sum);
}

void ReturnLines::setRet(int row, double ret)
{
    if (row < 0 || row >= m_rows.count())
        return;
    QList<ReturnLine> lines = m_rows.items();
    lines[row].ret = ret;
    m_rows.replace(std::move(lines));
    Q_EMIT changed();
}

void ReturnLines::minus(int row)
{
    // The last step is cut at zero: 1.5 goes to 0.5 and then to 0.
    if (row >= 0 && row < m_rows.count() && m_rows.at(row).ret > 0)
        setRet(row, std::max(0.0, m_rows.at(row).ret - 1));
}

void ReturnLines::plus(int row)
{
    // The last step is cut at the amount sold: with 2.5 sold, 2 goes to 2.5 and not to 3.
    if (row >= 0 && row < m_rows.count() && m_rows.at(row).ret < m_rows.at(row).sold)
        setRet(row, std::min(m_rows.at(row).sold, m_rows.at(row).ret + 1));
}

void ReturnLines::remove(int row)
{
    if (row < 0 || row >= m_rows.count())
        return;
    QList<ReturnLine> lines = m_rows.items();
    lines.removeAt(row);
    m_rows.replace(std::move(lines));
    Q_EMIT changed();
}

QList<DocItemInput> ReturnLines::requestItems() const
{
    QList<DocItemInput> out;
    for (const ReturnLine &l : m_rows.items())
        if (l.ret > 0)
            out.append({l.productId, l.ret, l.price});
    return out;
}
