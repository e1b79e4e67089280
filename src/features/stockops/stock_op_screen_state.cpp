/*
 * Runs the entry of one stock-in or write-off, from picking products to sending the document.
 * m_lines holds the typed texts, and the rows and the total shown are derived from it through
 * showLines. A save first marks mistyped figures and stops at the first one, then builds the
 * request from the lines with a quantity above zero, sends it and closes the page on success. The
 * kind changes the wording and the type sent, while the steps stay the same.
 */
#include "features/stockops/stock_op_screen_state.h"

#include "backoffice/stock_doc_endpoints.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/snackbar.h"

void StockOpScreenState::setKind(const QString &kind)
{
    // Any text other than "WRITEOFF" selects stock-in, an unknown or empty one included.
    const bool writeoff = kind == QLatin1String("WRITEOFF");
    if (writeoff == m_writeoff)
        return;
    m_writeoff = writeoff;
    Q_EMIT kindChanged();
}

QString StockOpScreenState::title() const
{
    return m_writeoff ? QStringLiteral("Hisobdan chiqarish") : QStringLiteral("Kirim qilish (oprixod)");
}

QString StockOpScreenState::pickerTitle() const
{
    return m_writeoff ? QStringLiteral("Mahsulot — hisobdan chiqarish")
                      : QStringLiteral("Mahsulot — kirim qilish");
}

QString StockOpScreenState::saveText() const
{
    return m_writeoff ? QStringLiteral("Chiqarish") : QStringLiteral("Kirim qilish");
}

QString StockOpScreenState::saveIcon() const
{
    return m_writeoff ? QStringLiteral("remove_circle_outline") : QStringLiteral("add_circle_outline");
}

QString StockOpScreenState::historyTitle() const
{
    return m_writeoff ? QStringLiteral("Hisobdan chiqarish tarixi") : QStringLiteral("Kirim qilish tarixi");
}

void StockOpScreenState::showLines()
{
    // Every change to m_lines here ends in this call; without it the bound rows and the total
    // would keep the old figures.
    m_lines.show(&StockOpLineRow::of);
    Q_EMIT totalChanged();
}

void StockOpScreenState::addLine(const Product &product)
{
    StockOpLine line;
    line.productId = product.id;
    line.name = product.name;
    line.unit = product.unit;
    const int row = m_lines.append(line);
    showLines();
    // Adding or removing a line can change what unsaved() answers, since it looks at whether the
    // list is empty; editing a text cannot.
    Q_EMIT changed();
    // Sent after showLines, so the new row is already among the rows when the focus is asked for.
    Q_EMIT focusLine(row, false);
}

void StockOpScreenState::setQuantity(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    StockOpLine &line = m_lines.edit()[row];
    line.qtyText = text;
    // Typing can clear a mark but not set one, so a half-typed number is not flagged; new marks
    // come from markMistyped at the next save. Blanking the field clears the mark too.
    if (line.qtyMarked && !stockops::mistyped(text))
        line.qtyMarked = false;
    showLines();
}

void StockOpScreenState::setCost(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    StockOpLine &line = m_lines.edit()[row];
    line.costText = text;
    if (line.costMarked && !stockops::mistyped(text))
        line.costMarked = false;
    showLines();
}

void StockOpScreenState::removeLine(int row)
{
    if (!m_lines.remove(row))
        return;
    showLines();
    Q_EMIT changed();
}

QCoro::Task<> StockOpScreenState::pickAndAdd()
{
    // Taken before the wait, because the screen may be destroyed while the picker is open; no
    // member may be touched afterwards until it is checked.
    const auto alive = this->alive();
    const std::optional<Product> picked = co_await localcat::pickProduct(ctx(), pickerTitle());
    if (!alive || !picked)
        co_return;
    addLine(*picked);
}

int StockOpScreenState::markMistyped(bool &costFirst)
{
    int firstMarked = -1;
    for (int i = 0; i < m_lines.count(); ++i) {
        StockOpLine &line = m_lines.edit()[i];
        // Both marks are worked out afresh for every line, so the loop goes on past the first bad
        // one and all bad fields show at once.
        line.qtyMarked = stockops::mistyped(line.qtyText);
        line.costMarked = stockops::mistyped(line.costText);
        if (firstMarked < 0 && (line.qtyMarked || line.costMarked)) {
            firstMarked = i;
            // The quantity wins when both are wrong; only a bad cost beside a good quantity gives
            // true. With nothing marked costFirst is left as the caller set it.
            costFirst = !line.qtyMarked;
        }
    }
    showLines();
    return firstMarked;
}

QCoro::Task<> StockOpScreenState::saveTask()
{
    if (!readyToSave())
        co_return;
    Snackbar &snackbar = ctx().get<Snackbar>();
    // A figure that is no number would be sent as 0, or drop its line:
    // the save waits until it is corrected.
    bool costFirst = false;
    const int firstMarked = markMistyped(costFirst);
    if (firstMarked >= 0) {
        snackbar.show(QStringLiteral("Miqdor yoki tannarx noto'g'ri"));
        Q_EMIT focusLine(firstMarked, costFirst);
        co_return;
    }
    StockOpRequest request{m_writeoff, warehouseId(), comment().trimmed(), {}};
    for (const StockOpLine &line : m_lines.lines()) {
        // A line with no positive quantity is left out without a message, while a cost of 0 is
        // accepted. Quantities "2", "0" and blank send one item.
        if (line.quantity() > 0)
            request.items.append(DocItemInput{line.productId, line.quantity(), line.cost()});
    }
    if (request.items.isEmpty()) {
        snackbar.show(QStringLiteral("Kamida bitta mahsulot qo'shing"));
        co_return;
    }
    const auto alive = this->alive();
    const std::optional<QString> number = co_await send(request, &StockDocEndpoints::createStockOp);
    if (!alive || !number)
        co_return;
    const QString shown = *number;
    if (m_writeoff)
        snackbar.show(QStringLiteral("Hisobdan chiqarildi #") + shown + QStringLiteral(" — qoldiq kamaydi"));
    else
        snackbar.show(QStringLiteral("Kirim qilindi #") + shown + QStringLiteral(" — qoldiq oshdi"));
    closeDocument();
}

void StockOpScreenState::openHistory()
{
    showHistory(historyTitle(), true, kind());
}
