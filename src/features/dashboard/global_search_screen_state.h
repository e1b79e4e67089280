#pragma once

#include "backoffice/records/customer.h"
#include "backoffice/records/product_hit.h"
#include "ui/debouncer.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

struct Sale;

// A counterparty found, as its row draws it.
struct SearchPartyRow
{
    Q_GADGET
    QML_VALUE_TYPE(searchPartyRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString initial MEMBER initial CONSTANT)
    Q_PROPERTY(QString phone MEMBER phone CONSTANT)
    Q_PROPERTY(QString amount MEMBER amount CONSTANT)
    Q_PROPERTY(bool owes MEMBER owes CONSTANT)
public:
    QString name;
    QString initial; // of the name in upper case, "?" without one
    QString phone;
    QString amount;    // "-5,000 so'm"; empty for a balance of 0
    bool owes = false; // owes the organisation (red), else we owe (orange)
    Customer customer;

    static SearchPartyRow of(const Customer &c);
    bool operator==(const SearchPartyRow &) const = default;
};
Q_DECLARE_METATYPE(SearchPartyRow)

// A product found: its row and its summary dialog.
struct SearchProductRow
{
    Q_GADGET
    QML_VALUE_TYPE(searchProductRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString detail MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString price MEMBER price CONSTANT)
    Q_PROPERTY(QString stock MEMBER stock CONSTANT)
public:
    QString name;     // "—" without one
    QString subtitle; // article · barcode, each when there is one
    QString price;    // "12,000 so'm"
    QString stock;    // "7", as the row says "qoldiq: 7"
    QString article;
    QString barcode;

    static SearchProductRow of(const ProductHit &p);
    bool operator==(const SearchProductRow &) const = default;
};
Q_DECLARE_METATYPE(SearchProductRow)

// A sale found.
struct SearchSaleRow
{
    Q_GADGET
    QML_VALUE_TYPE(searchSaleRow)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString total MEMBER total CONSTANT)
    Q_PROPERTY(QString detail MEMBER subtitle CONSTANT)
public:
    QString id;
    QString number;
    QString total;    // "15,000 so'm"
    QString subtitle; // customer · "dd.MM.yyyy HH:mm" in Tashkent, each when there is one

    static SearchSaleRow of(const Sale &s);
    bool operator==(const SearchSaleRow &) const = default;
};
Q_DECLARE_METATYPE(SearchSaleRow)

// One field over counterparties, products and sales: three searches side by
// side after a pause in typing; only the latest search's answers show.
class GlobalSearchScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString query READ query NOTIFY resultsChanged)
    // "hint", "loading", "failed", "empty" or "results": what the body shows.
    Q_PROPERTY(QString phase READ phase NOTIFY resultsChanged)
    Q_PROPERTY(bool offerCreate READ offerCreate NOTIFY resultsChanged)
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY resultsChanged)
    Q_PROPERTY(int partyCount READ partyCount NOTIFY resultsChanged)
    Q_PROPERTY(int productCount READ productCount NOTIFY resultsChanged)
    Q_PROPERTY(int saleCount READ saleCount NOTIFY resultsChanged)
    Q_PROPERTY(RecordListModelBase *parties READ partiesModel CONSTANT)
    Q_PROPERTY(RecordListModelBase *products READ productsModel CONSTANT)
    Q_PROPERTY(RecordListModelBase *sales READ salesModel CONSTANT)
    // Returning, editing and voiding from the sale sheet.
    Q_PROPERTY(bool canModify READ canModify CONSTANT)
public:
    static constexpr int kPauseMs = 350;
    static constexpr int kShownParties = 10;
    static constexpr int kShownProducts = 15;
    static constexpr int kShownSales = 15;
    static constexpr int kSalesTake = 20;

    explicit GlobalSearchScreenState(QObject *parent = nullptr);
    explicit GlobalSearchScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~GlobalSearchScreenState() override;

    QString text() const { return m_text; }
    QString query() const { return m_query; }
    QString phase() const;
    bool offerCreate() const;
    QString createLabel() const;
    int partyCount() const { return int(m_allParties); }
    int productCount() const { return int(m_allProducts); }
    int saleCount() const { return int(m_allSales); }
    bool canModify() const { return m_canModify; }
    const QList<SearchPartyRow> &parties() const { return m_parties.items(); }
    const QList<SearchProductRow> &products() const { return m_products.items(); }
    const QList<SearchSaleRow> &sales() const { return m_sales.items(); }
    bool searchPending() const { return m_pause.isPending(); }

    // Six or more ASCII digits and nothing else, once trimmed.
    static bool looksLikeBarcode(const QString &text);

    // Typing: the search runs once the user pauses.
    Q_INVOKABLE void edited(const QString &text);
    // Enter: the search runs now.
    Q_INVOKABLE void submit();
    // The cross: the field empties and the hint returns.
    Q_INVOKABLE void clear();
    // "Qayta urinish" after a failed search: the same query again.
    Q_INVOKABLE void retry() override;
    Q_INVOKABLE void scan();
    Q_INVOKABLE void createProduct();
    Q_INVOKABLE void openParty(int row);
    Q_INVOKABLE void openProduct(int row);
    // The sale of a row, for the sales area's sheet (opened from the page).
    Q_INVOKABLE QString saleIdAt(int row) const;

    QCoro::Task<> search(QString text);
    QCoro::Task<> scanCode();
    QCoro::Task<> createWithBarcode();

Q_SIGNALS:
    void textChanged();
    void resultsChanged();

private:
    void started() override;
    void setText(const QString &text);
    RecordListModelBase *partiesModel() { return &m_parties; }
    RecordListModelBase *productsModel() { return &m_products; }
    RecordListModelBase *salesModel() { return &m_sales; }

    QString m_text;
    QString m_query;
    bool m_busy = false;
    bool m_failed = false;
    bool m_canModify = false;
    qsizetype m_allParties = 0;
    qsizetype m_allProducts = 0;
    qsizetype m_allSales = 0;
    RecordListModel<SearchPartyRow> m_parties;
    RecordListModel<SearchProductRow> m_products;
    RecordListModel<SearchSaleRow> m_sales;
    LatestRequest m_searches;
    Debouncer m_pause;
};
