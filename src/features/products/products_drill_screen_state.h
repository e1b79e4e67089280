#pragma once

#include "features/products/product_catalog.h"
#include "features/products/product_page_model.h"
#include "features/products/product_row.h"
#include "features/products/product_search.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QTimer>

class AppContext;
struct BulkProductEdit;

// State of the products tab: the server's catalogue (or the selected point's
// local one when the server has none), searched, sorted and paged here over
// texts prepared once per load; the selection and its bulk edits.
class ProductsDrillScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canSeeAll READ canSeeAll NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY changed)
    Q_PROPERTY(bool ascending READ ascending NOTIFY changed)
    // {key, label} for the sort bar, in its order.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(QList<int> pageSizes READ pageSizes CONSTANT)
    Q_PROPERTY(int pageSize READ pageSize WRITE setPageSize NOTIFY changed)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString statsText READ statsText NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    Q_PROPERTY(QString pageText READ pageText NOTIFY changed)
    Q_PROPERTY(bool canPrev READ canPrev NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
public:
    static constexpr int kQuietReloadMs = 300 * 1000;

    explicit ProductsDrillScreenState(QObject *parent = nullptr);
    ~ProductsDrillScreenState() override;

    // The init step: the user's scope, the first load and the reload timer.

    bool canSeeAll() const { return m_canSeeAll; }
    QString query() const { return m_query; }
    void setQuery(const QString &text);
    QString sortKey() const { return m_sortKey; }
    bool ascending() const { return m_ascending; }
    QVariantList sortOptions() const;
    QList<int> pageSizes() const { return {25, 50, 100, 200}; }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int size);
    int pageIndex() const { return m_window.pageIndex; }
    int pageCount() const { return m_window.pageCount; }
    int count() const { return m_hits ? int(m_hits->size()) : 0; }
    QString statsText() const;
    QString rangeText() const;
    QString pageText() const;
    bool canPrev() const { return m_window.pageIndex >= 1; }
    bool canNext() const { return m_window.pageIndex < m_window.pageCount - 1; }
    RecordListModelBase *rows() { return &m_rows; }
    const ProductPageModel &pageRows() const { return m_rows; }
    bool selecting() const { return m_selecting; }
    int selectedCount() const { return int(m_selected.size()); }
    QStringList selectedIds() const { return m_selected; }
    const catalog::Items &products() const { return m_products; }
    double stockValue() const { return m_stockValue; }

    Q_INVOKABLE void setSort(const QString &key, bool ascending);
    Q_INVOKABLE void prevPage() { goToPage(m_window.pageIndex - 1); }
    Q_INVOKABLE void nextPage() { goToPage(m_window.pageIndex + 1); }
    void goToPage(int index);

    // Loads run side by side; only the answer of the latest is shown.
    Q_INVOKABLE void reload() { load(); }
    QCoro::Task<> load();
    QCoro::Task<> quietReload();

    Q_INVOKABLE void longPress(const QString &id);
    Q_INVOKABLE void toggleSel(const QString &id);
    Q_INVOKABLE void exitSel();
    Q_INVOKABLE void selectPage();

    Q_INVOKABLE void bulkGroup() { bulkGroupTask(); }
    Q_INVOKABLE void bulkPrice() { bulkNumberTask(false); }
    Q_INVOKABLE void bulkMinStock() { bulkNumberTask(true); }
    Q_INVOKABLE void bulkDelete() { bulkDeleteTask(); }
    QCoro::Task<> bulkGroupTask();
    QCoro::Task<> bulkNumberTask(bool minStock);
    QCoro::Task<> bulkDeleteTask();

    Q_INVOKABLE void exportExcel();
    Q_INVOKABLE void importExcel() { importTask(); }
    Q_INVOKABLE void create() { createTask(); }
    Q_INVOKABLE void openAiImport() { aiImportTask(); }
    QCoro::Task<> importTask();
    QCoro::Task<> createTask();
    QCoro::Task<> aiImportTask();

    // The product sheet of a row and its actions.
    Q_INVOKABLE void openDetail(const QString &id);
    Q_INVOKABLE void openMovements(const QString &id, const QString &name);
    Q_INVOKABLE void printLabel(const QString &id, const QString &name);
    Q_INVOKABLE void edit(const QString &id) { editTask(id); }
    Q_INVOKABLE void duplicate(const QString &id) { duplicateTask(id); }
    Q_INVOKABLE void remove(const QString &id, const QString &name) { deleteTask(id, name); }
    QCoro::Task<> editTask(QString id);
    QCoro::Task<> duplicateTask(QString id);
    QCoro::Task<> deleteTask(QString id, QString name);
    // What the sheet of a product shows, as the route's properties.
    QVariantMap sheetProperties(const CatalogItem &item);

    // The typed text of the price and minimum dialogs: "12,5" is 12.5;
    // blanks inside, other text and negative numbers give none.
    static std::optional<double> parseAmount(const QString &text);

    // What a load stores: the products on show and the catalogue's stock value.
    void showProducts(catalog::Items products, double stockValue);
    // The server's list, taken over; the rows shown before are freed first.
    void showServerProducts(ListedProducts products, double stockValue);

Q_SIGNALS:
    void changed();

private:
    void started() override;
    QCoro::Task<> runBulk(BulkProductEdit edit, QString successText);
    // Search, sort and page: run on every change of what is shown.
    void refresh();
    void refreshPage();
    void setOrder();

    bool m_canSeeAll = false;
    QString m_query;
    QString m_normQuery;
    QString m_sortKey = QStringLiteral("name");
    bool m_ascending = true;
    catalog::Items m_products;
    double m_stockValue = 0;
    catalog::Groups m_groups;
    int m_pageSize = 50;
    int m_pageIndex = 0;
    bool m_selecting = false;
    QStringList m_selected; // in the order of selection
    QSet<QString> m_selectedSet;
    QTimer m_timer;

    // The search finds the hits; only the shown page of them is put in
    // order, by each product's rank in the ascending order of m_sortKey.
    ProductSearch m_search;
    std::vector<int> m_order; // ascending order of m_products by m_sortKey
    std::vector<int> m_rank;  // m_rank[m_order[i]] == i
    const std::vector<int> *m_hits = nullptr;
    std::vector<int> m_scratch; // the hits being ordered
    std::vector<int> m_page;    // the products of the shown page, in order
    catalog::PageWindow m_window;
    ProductPageModel m_rows;

    // Every load and quiet reload takes the next number; an answer older
    // than the one on show, or a load overtaken by a newer load, is dropped.
    quint64 m_requests = 0;
    quint64 m_latestLoad = 0;
    quint64 m_shown = 0;
    // What is shown is the empty fallback of a load that found no point.
    bool m_awaitsPoint = false;
};
