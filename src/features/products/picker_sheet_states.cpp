/*
 * Drives two picker sheets of the product form, one for the country and one for the supplier. The
 * country sheet filters a fixed table at once, while the supplier sheet asks the server on each
 * change of the query and shows only the newest answer. Both report a choice through chosen: a
 * country code, or a whole Customer record. A supplier created from the sheet is reported the same
 * way as one picked from the list.
 */
#include "features/products/picker_sheet_states.h"

#include "backoffice/counterparty_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/phone_input.h"
#include "core/snackbar.h"
#include "features/products/product_sheets.h"

// Country sheet

CountrySheetState::CountrySheetState(QObject *parent)
    : PickerSheetState(parent)
{
    m_rows.replace(productform::countryTable());
}

void CountrySheetState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    m_rows.replace(productform::filterCountries(query));
    // The filtered rows differ from the old ones, so the highlight returns to the top.
    setHighlight(0);
    Q_EMIT queryChanged();
}

bool CountrySheetState::enter()
{
    // False with no rows, so Enter on an empty result chooses nothing.
    if (highlight() >= m_rows.count())
        return false;
    choose(highlight());
    return true;
}

void CountrySheetState::choose(int row)
{
    // A negative row is the "no country" choice and is still reported; a row past the end is
    // ignored.
    if (row < 0)
        Q_EMIT chosen(QStringLiteral(""));
    else if (row < m_rows.count())
        Q_EMIT chosen(m_rows.at(row).code);
}

// Supplier sheet

SupplierSheetState::SupplierSheetState(QObject *parent)
    : PickerSheetState(parent)
{
}

SupplierSheetState::~SupplierSheetState()
{
    // Ended while the members still exist, so a task resuming later sees the guard gone before it
    // touches them.
    endAlive();
}

void SupplierSheetState::setInitialQuery(const QString &query)
{
    // Before the first search: started() asks for it.
    m_query = query;
    Q_EMIT queryChanged();
}

void SupplierSheetState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    search(query);
}

// The query is taken by value because the task outlives the call, and a reference could dangle
// after the first wait.
QCoro::Task<> SupplierSheetState::searchTask(QString query)
{
    const auto ticket = m_search.begin();
    const auto alive = this->alive();
    setLoading(true);
    // Sent as typed: the server decides what blanks mean.
    CounterpartyEndpoints &counterparties = CounterpartyEndpoints::of(this->ctx());
    records::ListRead<Customer> found;
    if (m_suppliersOnly)
        found = co_await counterparties.searchSuppliers(query);
    else
        found = co_await counterparties.loadCounterparties(query);
    if (!alive || !m_search.accept(ticket))
        co_return; // gone, or a newer search was started
    // Rows of an earlier query would pass for this one's: a failed search shows none.
    m_rows.replace(found.value_or(QList<Customer>()));
    setHighlight(0);
    // An empty answer and a failed search both leave no rows; only the failure sets an error.
    if (found) {
        readDone(found->isEmpty());
    } else {
        setError(kLoadFailedText);
        setLoading(false);
    }
}

bool SupplierSheetState::enter()
{
    // The rows shown answer an older query while a newer one runs.
    if (m_search.pending() || highlight() >= m_rows.count())
        return false;
    choose(highlight());
    return true;
}

void SupplierSheetState::choose(int row)
{
    if (row >= 0 && row < m_rows.count())
        Q_EMIT chosen(QVariant::fromValue(m_rows.at(row)));
}

QCoro::Task<> SupplierSheetState::createTask()
{
    // The sheet or the context may go during either wait below, so both are checked after each
    // one.
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    // The dialog starts with the text already searched for as the name.
    const QVariantMap start{{QStringLiteral("name"), m_query.trimmed()}};
    const QUrl dialog = ProductSheets::newSupplierDialog();
    const std::optional<QVariantMap> answer = co_await open<QVariantMap>(dialog, start, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return;
    const QVariantMap &typed = *answer;
    const QString name = typed.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        co_return;
    // The field starts with "+998 ": that alone is no number.
    const std::optional<QString> phone = phoneToSend(typed.value(QStringLiteral("phone")).toString());
    const WriteResult result =
        co_await CounterpartyEndpoints::of(*ctx).createCounterparty(name, phone, QStringLiteral("SUPPLIER"));
    if (!alive || !ctx)
        co_return;
    const QVariant created = result.values.value(QStringLiteral("customer"));
    // Success needs the record too, since chosen carries it; otherwise the sheet stays open with a
    // message.
    if (result.ok && created.metaType() == QMetaType::fromType<Customer>()) {
        Q_EMIT chosen(created);
        co_return;
    }
    snack(result.error.value_or(QStringLiteral("Xato")));
}
