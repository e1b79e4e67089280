/*
 * Reads one kind of stock document through a chosen loader and lists it. reload() resolves the
 * loader, waits for it and keeps the answer in m_documents, from which showRows() builds the rows.
 * Switching the total on or off rebuilds them without a new read. setLoader() only stores the
 * loader, so load() has to be called after it.
 */
#include "features/documents/doc_history_screen_state.h"

#include "backoffice/stock_doc_endpoints.h"
#include "core/app_context.h"

DocHistoryScreenState::DocHistoryScreenState(QObject *parent)
    : ScreenState(parent)
    , m_rows(this)
{
}

DocHistoryScreenState::DocHistoryScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
    , m_rows(this)
{
}

void DocHistoryScreenState::setShowTotal(bool show)
{
    if (m_showTotal == show)
        return;
    m_showTotal = show;
    showRows();
    Q_EMIT changed();
}

void DocHistoryScreenState::showRows()
{
    QList<DocHistoryRow> rows;
    rows.reserve(m_documents.size());
    for (const StockDocument &doc : std::as_const(m_documents))
        rows.append(DocHistoryRow::of(doc, m_showTotal));
    m_rows.replace(std::move(rows));
}

void DocHistoryScreenState::setLoader(const QVariant &loader)
{
    m_loader = loader;
    Q_EMIT loaderChanged();
}

DocHistoryLoader DocHistoryScreenState::resolvedLoader() const
{
    if (m_loader.typeId() == qMetaTypeId<DocHistoryLoader>())
        return m_loader.value<DocHistoryLoader>();
    // The loaders the stock editors open the screen with, by name.
    const QString name = m_loader.toString();
    if (name == QLatin1String("inventories"))
        return {[](AppContext &ctx) { return StockDocEndpoints::of(ctx).loadInventories(); }};
    if (name == QLatin1String("RECEIPT") || name == QLatin1String("WRITEOFF"))
        return {[name](AppContext &ctx) { return StockDocEndpoints::of(ctx).loadStockOps(name); }};
    // An unknown name gives a loader without a function, which reload() reports as a failed read.
    return {};
}

void DocHistoryScreenState::load()
{
    // Runs on by itself; reload() guards every step against the screen going away.
    reload();
}

QCoro::Task<> DocHistoryScreenState::reload()
{
    const quint64 generation = ++m_generation;
    setLoading(true);

    const auto alive = this->alive();
    records::ListRead<StockDocument> documents;
    // Held as a local, so the function and the name it captured outlive the wait even if
    // setLoader() is called meanwhile.
    const DocHistoryLoader loader = resolvedLoader();
    if (loader.load) {
        try {
            documents = co_await loader.load(ctx());
        } catch (const std::exception &) {
            // A loader handed in from code may throw: that read failed.
        }
    }
    // With reads 1 and 2 under way m_generation is 2, so answer 1 is dropped, whether it succeeded
    // or failed.
    if (!alive || generation != m_generation)
        co_return;
    if (!documents) {
        readFailed();
        co_return;
    }
    m_documents = std::move(*documents);
    showRows();
    readDone(m_documents.isEmpty());
}
