/*
 * Shows currencies with their rates and lets the user change a rate. load keeps the records next
 * to the rows, so that editRateTask can turn a row index into a currency. The edit goes through a
 * dialog, a number check and a server write, and the list is read again only after the write
 * succeeds.
 */
#include "features/cash/currencies_screen_state.h"

#include "backoffice/action_key.h"
#include "backoffice/cash_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/typed_number.h"

CurrencyRow CurrencyRow::of(const CurrencyRate &c)
{
    CurrencyRow row;
    row.title = (c.code + QStringLiteral(" · ") + c.name).trimmed();
    row.isBase = c.isBase;
    row.subtitle = c.isBase ? QStringLiteral("Asosiy valyuta")
                            : QStringLiteral("1 ") + c.code + QStringLiteral(" = ") + fmt::money(c.rate) +
                                  QStringLiteral(" so'm");
    if (!c.symbol.isEmpty())
        row.badge = c.symbol;
    else if (!c.code.isEmpty())
        row.badge = c.code.left(1);
    else
        row.badge = QStringLiteral("?");
    return row;
}

namespace currencies {

QString plainRate(double rate)
{
    // Format 'f' rules out an exponent, and the shortest precision writes just the digits needed
    // to get the same double back. The text carries no grouping, unlike fmt::money.
    return QString::number(rate, 'f', QLocale::FloatingPointShortest);
}

QUrl rateDialog()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Cash/RateDialog.qml"));
}

} // namespace currencies

QCoro::Task<> CurrenciesScreenState::load()
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    records::ListRead<CurrencyRate> list = co_await CashEndpoints::of(ctx()).loadCurrencyRates();
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // When showRecords returns false the list is not dereferenced and the earlier currencies stay.
    if (showRecords(list))
        m_currencies = *list;
}

void CurrenciesScreenState::editRate(int index)
{
    editRateTask(index);
}

QCoro::Task<> CurrenciesScreenState::editRateTask(int index)
{
    if (index < 0 || index >= m_currencies.size())
        co_return;
    // Copied before the dialog opens: a load finishing meanwhile may replace m_currencies, and the
    // edit must still go to the currency that was picked.
    const CurrencyRate currency = m_currencies.at(index);
    // Tested before the dialog, so the user is not asked for a rate that would be refused.
    if (currency.isBase) {
        snack(kBaseFixed);
        co_return;
    }
    const auto alive = this->alive();
    const QString code = currency.code;
    const QVariantMap properties{{QStringLiteral("code"), code},
                                 {QStringLiteral("text"), currencies::plainRate(currency.rate)}};
    const std::optional<QString> typed =
        co_await open<QString>(currencies::rateDialog(), properties, Navigator::Dialog);
    if (!alive || !typed)
        co_return;
    const std::optional<double> rate = parseTypedNumber(*typed);
    // Text that is no number, 0 and negative rates all end here, before a key is taken or anything
    // is sent.
    if (!rate || *rate <= 0) {
        snack(kBadRate);
        co_return;
    }
    const double value = *rate;
    const RecordChange<RateEdit> edit{currency.id, {value}};
    const ActionKey key = m_rateKey.keyFor(edit);
    const WriteResult result = co_await CashEndpoints::of(ctx()).updateCurrencyRate(edit, key);
    if (!alive)
        co_return;
    // Settled for refusals too, and only after the alive test because m_rateKey belongs to the
    // screen.
    m_rateKey.settle(result);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    load();
    snack(code + QStringLiteral(" kursi yangilandi: 1 ") + code + QStringLiteral(" = ") + fmt::money(value) +
          QStringLiteral(" so'm"));
}
