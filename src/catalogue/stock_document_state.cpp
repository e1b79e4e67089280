/*
 * Drives the editing page of a one-warehouse stock document: it loads the warehouses, adds scanned
 * products as lines and brackets a save. Work that waits on the server or the scanner resumes only
 * if the page is still alive, then updates the shared header and signals the change. A save passes
 * through readyToSave, then the header's send template, which raises the saving flag and ends in
 * settle.
 */
#include "catalogue/stock_document_state.h"

#include "backoffice/reply.h"
#include "backoffice/warehouse_endpoints.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"

std::optional<DocumentScreenState::LeaveQuestion> StockDocumentState::leaveQuestion() const
{
    return LeaveQuestion{QStringLiteral("Chiqib ketilsinmi?"),
                         QStringLiteral("Kiritilgan ma'lumotlar saqlanmaydi."),
                         QStringLiteral("Bekor"),
                         QStringLiteral("Chiqish"),
                         {}};
}

QCoro::Task<> StockDocumentState::init()
{
    const auto alive = this->alive();
    co_await readWarehouses();
    if (!alive)
        co_return;
    // Reached after a failed read too, so the page stops loading and can show the warehouse error.
    setLoading(false);
    Q_EMIT changed();
}

QCoro::Task<> StockDocumentState::readWarehouses()
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const std::optional<QList<WarehouseRef>> read = co_await WarehouseEndpoints::of(ctx).readWarehouses();
    if (!alive)
        co_return;
    const QList<WarehouseRef> list = read.value_or(QList<WarehouseRef>());
    // Asked before setRead takes in the new result, so it tells how the previous read ended.
    const bool retried = m_header.warehouse.failed();
    // Nothing could be picked while the list was missing: the start rule
    // decides again once it is read.
    const bool moved = m_header.warehouse.choose(localcat::startWarehouse(ctx, list));
    // A failed read goes in as nullopt, which keeps it distinct from a successful read of an empty
    // list.
    m_header.warehouse.setRead(read ? std::optional(DocumentChoice::of(list)) : std::nullopt,
                               docread::kWarehouses);
    // A first read that picks the start warehouse skips the hook; the same pick on a retry after a
    // failure runs it.
    if (moved && retried)
        warehouseChosen();
    Q_EMIT changed();
}

QCoro::Task<> StockDocumentState::scanAndAdd()
{
    const auto alive = this->alive();
    const QString notFound = QStringLiteral("Shtrix-kod topilmadi: ");
    const std::optional<Product> found = co_await localcat::scanProduct(ctx(), alive, notFound);
    if (alive && found)
        addLine(*found);
}

void StockDocumentState::setComment(const QString &text)
{
    if (text == m_header.comment)
        return;
    m_header.comment = text;
    Q_EMIT commentChanged();
}

void StockDocumentState::chooseWarehouse(const QString &id)
{
    if (!m_header.warehouse.choose(id))
        return;
    // The hook runs before the signal, so bindings re-read whatever an override has updated.
    warehouseChosen();
    Q_EMIT changed();
}

void StockDocumentState::setSaving(bool on)
{
    m_saving = on;
    Q_EMIT changed();
}

bool StockDocumentState::readyToSave()
{
    if (m_saving)
        return false;
    if (warehouseId().isEmpty()) {
        ctx().get<Snackbar>().show(QStringLiteral("Omborni tanlang"));
        return false;
    }
    return true;
}

std::optional<QString> StockDocumentState::settle(const WriteResult &result)
{
    // Both outcomes reach the key, since this comes before the error return.
    m_saveKey.settle(result);
    setSaving(false);
    if (result.hasError()) {
        ctx().get<Snackbar>().show(result.errorText());
        return std::nullopt;
    }
    return savedNumber(result);
}

void StockDocumentState::showHistory(const QString &title, bool showTotal, const QString &loader)
{
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("showTotal"), showTotal},
                                 {QStringLiteral("loader"), loader}};
    ctx().get<Navigator>().push(Routes::url(Routes::DocHistory), properties);
}
