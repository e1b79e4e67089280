#include "features/stockops/stock_op_screen_state.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/stock_doc_endpoints.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/settings.h"
#include "core/snackbar.h"

#include <algorithm>

void StockOpScreenState::setKind(const QString &kind)
{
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

QCoro::Task<> StockOpScreenState::init()
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const QList<WarehouseRef> list = co_await WarehouseEndpoints::of(ctx).loadWarehouses();
    if (!alive)
        co_return;
    m_warehouseId = localcat::startWarehouse(ctx, list);
    m_warehouses.replace(list);
    setLoading(false);
    Q_EMIT changed();
}

QString StockOpScreenState::pointWarehouse() const
{
    return localcat::pointWarehouse(ctx());
}

int StockOpScreenState::warehouseIndex() const
{
    const QList<WarehouseRef> &list = m_warehouses.items();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == m_warehouseId)
            return i;
    return -1;
}

void StockOpScreenState::chooseWarehouse(const QString &id)
{
    if (id == m_warehouseId)
        return;
    m_warehouseId = id;
    Q_EMIT changed();
}

void StockOpScreenState::setComment(const QString &text)
{
    if (text == m_comment)
        return;
    m_comment = text;
    Q_EMIT commentChanged();
}

void StockOpScreenState::showLines()
{
    QList<StockOpLineRow> rows;
    rows.reserve(m_lines.size());
    for (const StockOpLine &line : m_lines)
        rows.append(StockOpLineRow::of(line));
    m_lineRows.replace(std::move(rows));
    Q_EMIT totalChanged();
}

void StockOpScreenState::addLine(const Product &product)
{
    StockOpLine line;
    line.productId = product.id;
    line.name = product.name;
    line.unit = product.unit;
    m_lines.append(line);
    showLines();
    Q_EMIT changed();
    Q_EMIT focusLine(int(m_lines.size()) - 1, false);
}

void StockOpScreenState::setQuantity(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    StockOpLine &line = m_lines[row];
    line.qtyText = text;
    if (line.qtyMarked && !stockops::mistyped(text))
        line.qtyMarked = false;
    showLines();
}

void StockOpScreenState::setCost(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    StockOpLine &line = m_lines[row];
    line.costText = text;
    if (line.costMarked && !stockops::mistyped(text))
        line.costMarked = false;
    showLines();
}

void StockOpScreenState::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines.removeAt(row);
    showLines();
    Q_EMIT changed();
}

QCoro::Task<> StockOpScreenState::pickAndAdd()
{
    const auto alive = this->alive();
    const std::optional<Product> picked = co_await localcat::pickProduct(ctx(), pickerTitle());
    if (!alive || !picked)
        co_return;
    addLine(*picked);
}

QCoro::Task<> StockOpScreenState::scanAndAdd()
{
    const auto alive = this->alive();
    const QString notFound = QStringLiteral("Shtrix-kod topilmadi: ");
    const std::optional<Product> found = co_await localcat::scanProduct(ctx(), alive, notFound);
    if (alive && found)
        addLine(*found);
}

QCoro::Task<> StockOpScreenState::saveTask()
{
    if (m_saving)
        co_return;
    AppContext &ctx = this->ctx();
    Snackbar &snackbar = ctx.get<Snackbar>();
    if (m_warehouseId.isEmpty()) {
        snackbar.show(QStringLiteral("Omborni tanlang"));
        co_return;
    }
    // A figure that is no number would be sent as 0, or drop its line:
    // the save waits until it is corrected.
    int firstMarked = -1;
    bool costFirst = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        StockOpLine &line = m_lines[i];
        line.qtyMarked = stockops::mistyped(line.qtyText);
        line.costMarked = stockops::mistyped(line.costText);
        if (firstMarked < 0 && (line.qtyMarked || line.costMarked)) {
            firstMarked = i;
            costFirst = !line.qtyMarked;
        }
    }
    showLines();
    if (firstMarked >= 0) {
        snackbar.show(QStringLiteral("Miqdor yoki tannarx noto'g'ri"));
        Q_EMIT focusLine(firstMarked, costFirst);
        co_return;
    }
    StockOpRequest request{m_writeoff, m_warehouseId, m_comment.trimmed(), {}};
    for (const StockOpLine &line : m_lines) {
        if (line.quantity() > 0)
            request.items.append(DocItemInput{line.productId, line.quantity(), line.cost()});
    }
    if (request.items.isEmpty()) {
        snackbar.show(QStringLiteral("Kamida bitta mahsulot qo'shing"));
        co_return;
    }
    m_saving = true;
    Q_EMIT changed();
    const auto alive = this->alive();
    StockDocEndpoints &endpoints = StockDocEndpoints::of(ctx);
    const ActionKey key = m_saveKey.keyFor(request);
    const WriteResult result = co_await endpoints.createStockOp(request, key);
    if (!alive)
        co_return;
    m_saveKey.settle(result.unanswered);
    m_saving = false;
    Q_EMIT changed();
    if (result.hasError()) {
        snackbar.show(result.errorText());
        co_return;
    }
    m_leaving = true;
    const QVariant number = result.values.value(QStringLiteral("number"));
    const QString shown = number.isValid() ? QString::number(number.toLongLong()) : QString();
    if (m_writeoff)
        snackbar.show(QStringLiteral("Hisobdan chiqarildi #") + shown + QStringLiteral(" — qoldiq kamaydi"));
    else
        snackbar.show(QStringLiteral("Kirim qilindi #") + shown + QStringLiteral(" — qoldiq oshdi"));
    closeOwnPage();
}

void StockOpScreenState::openHistory()
{
    const QVariantMap properties{{QStringLiteral("title"), historyTitle()},
                                 {QStringLiteral("showTotal"), true},
                                 {QStringLiteral("loader"), kind()}};
    ctx().get<Navigator>().push(Routes::url(Routes::DocHistory), properties);
}

bool StockOpScreenState::tryLeave()
{
    if (!hasUnsaved())
        return true;
    askLeave();
    return false;
}

QCoro::Task<> StockOpScreenState::askLeave()
{
    if (m_asking)
        co_return;
    m_asking = true;
    const auto alive = this->alive();
    Dialogs &dialogs = ctx().get<Dialogs>();
    const QString title = QStringLiteral("Chiqib ketilsinmi?");
    const QString text = QStringLiteral("Kiritilgan ma'lumotlar saqlanmaydi.");
    const QString leaveText = QStringLiteral("Chiqish");
    const QString stayText = QStringLiteral("Bekor");
    const bool leave = co_await dialogs.confirm(title, text, leaveText, stayText, true);
    if (!alive)
        co_return;
    m_asking = false;
    if (!leave)
        co_return;
    m_leaving = true;
    closeOwnPage();
}
