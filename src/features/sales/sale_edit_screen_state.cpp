/*
 * Keeps an editable copy of one sale and sends it back as a single update. Loading fills the
 * lines, payment type and customer; edits change only this copy, and each announces itself by a
 * signal so that the bound texts and total are read again. Saving checks the form, asks for
 * consent when the discount or paid amount would change, then sends the update under a retry key.
 * A failed save leaves the form as it was, ready for another try.
 */
#include "features/sales/sale_edit_screen_state.h"

#include "backoffice/records/customer.h"
#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/format.h"
#include "core/navigator.h"
#include "core/snackbar.h"

#include <cmath>

namespace {
QString moneyText(double amount)
{
    return fmt::moneySpaced(amount) + QStringLiteral(" so'm");
}

// The sale's receipt number: whole, whatever form the number came in.
std::optional<qint64> saleNumber(const Sale &sale)
{
    // The limit keeps the cast below within qint64. A number of 12.7 gives 12; a missing, infinite
    // or NaN one gives none.
    if (!sale.number || !std::isfinite(*sale.number) || std::abs(*sale.number) > 1e15)
        return std::nullopt;
    return qint64(std::trunc(*sale.number));
}

// Amounts are compared as shown: to the so'm.
bool sameAmount(double a, double b)
{
    // A gap of 0.4 is the same amount, a gap of 0.5 is a change.
    return std::abs(a - b) < 0.5;
}
} // namespace

SaleEditScreenState::SaleEditScreenState(QObject *parent)
    : ScreenState(parent)
{
}

SaleEditScreenState::~SaleEditScreenState()
{
    endAlive();
}

QUrl SaleEditScreenState::productSheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Sales/SaleProductSheet.qml"));
}

void SaleEditScreenState::setSale(const QVariant &sale)
{
    // A value that cannot be read becomes an empty sale; its empty id makes saveTask() stop before
    // sending anything.
    loadSale(Sale::fromVariant(sale).value_or(Sale()));
}

void SaleEditScreenState::loadSale(const Sale &sale)
{
    m_sale = sale;
    QList<SaleEditLine> lines;
    for (const SaleLine &item : sale.items)
        lines.append(SaleEditLine::fromItem(item));
    setLines(std::move(lines));

    // The code is kept even when the selector does not offer it: CARD or MIXED shows as index -1
    // and is sent back unchanged unless the user picks another type.
    m_payType = sale.paymentType.isEmpty() ? QStringLiteral("CASH") : sale.paymentType;
    Q_EMIT payTypeChanged();

    // Cleared first, so the customer of a sale loaded earlier cannot stay on one that has none.
    m_customer.reset();
    // A counterparty without an id could not be sent back: the sale keeps none.
    if (sale.counterparty && !sale.counterparty->id.isEmpty()) {
        Customer c;
        c.id = sale.counterparty->id;
        c.name = sale.counterparty->name.value_or(QStringLiteral("—"));
        m_customer = c;
    }
    Q_EMIT customerChanged();
    Q_EMIT saleChanged();
}

QString SaleEditScreenState::title() const
{
    const std::optional<qint64> number = saleNumber(m_sale);
    const QString n = number ? QString::number(*number) : QString();
    return QStringLiteral("Chek №") + n + QStringLiteral(" — tahrir");
}

QString SaleEditScreenState::customerName() const
{
    return m_customer ? m_customer->name : QStringLiteral("Mijoz biriktirilmagan");
}

void SaleEditScreenState::setLines(QList<SaleEditLine> lines)
{
    // Every change of the lines comes through here, because total is read again only on
    // linesChanged().
    m_lines.replace(std::move(lines));
    Q_EMIT linesChanged();
}

void SaleEditScreenState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void SaleEditScreenState::choosePayment(int index)
{
    if (index < 0 || index >= saleedit::payCodes().size())
        return;
    m_payType = saleedit::payCodes().at(index);
    Q_EMIT payTypeChanged();
}

void SaleEditScreenState::setQuantityText(int row, const QString &text)
{
    // Text equal to what the line holds returns early, so it causes no replacement of the list and
    // no signal.
    if (row < 0 || row >= m_lines.count() || m_lines.at(row).qtyText == text)
        return;
    QList<SaleEditLine> lines = m_lines.items();
    lines[row].qtyText = text;
    setLines(std::move(lines));
}

void SaleEditScreenState::setPriceText(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.count() || m_lines.at(row).priceText == text)
        return;
    QList<SaleEditLine> lines = m_lines.items();
    lines[row].priceText = text;
    setLines(std::move(lines));
}

void SaleEditScreenState::removeLine(int row)
{
    if (row < 0 || row >= m_lines.count())
        return;
    QList<SaleEditLine> lines = m_lines.items();
    lines.removeAt(row);
    setLines(std::move(lines));
}

// A product without an id is ignored, as lines are matched by id. Picking one already listed turns
// quantity "2" into "3" and a blank quantity into "1", and keeps the price as typed there.
void SaleEditScreenState::addPicked(const ProductHit &product)
{
    if (product.id.isEmpty())
        return;
    QList<SaleEditLine> lines = m_lines.items();
    for (SaleEditLine &line : lines) {
        if (line.productId == product.id) {
            line.qtyText = saleedit::numberText(line.qtyVal() + 1);
            setLines(std::move(lines));
            return;
        }
    }
    lines.append(SaleEditLine::fromProduct(product));
    setLines(std::move(lines));
}

QCoro::Task<> SaleEditScreenState::addProductTask()
{
    const auto alive = this->alive();
    QVariantMap props;
    if (!m_sale.warehouseId.isEmpty())
        props.insert(QStringLiteral("warehouseId"), m_sale.warehouseId);
    const QUrl sheet = productSheetUrl();
    const QVariant picked = co_await ctx().get<Navigator>().push(sheet, props, Navigator::Sheet);
    if (!alive)
        co_return;
    // A result that does not read as a product adds nothing.
    if (const std::optional<ProductHit> product = ProductHit::fromVariant(picked))
        addPicked(*product);
}

QCoro::Task<> SaleEditScreenState::pickCustomerTask()
{
    const auto alive = this->alive();
    const std::optional<Customer> picked = co_await showCustomerPicker(ctx().get<Navigator>());
    if (!alive || !picked)
        co_return;
    m_customer = *picked;
    Q_EMIT customerChanged();
}

double SaleEditScreenState::paidToSend() const
{
    // A sale on debt sends 0 as paid, whatever the lines come to.
    return m_payType == QLatin1String("DEBT") ? 0 : total();
}

// For a sale with a discount of 500, 9500 paid and lines worth 10000, both parts appear: the
// discount is removed, and paid goes from 9500 to 10000. A missing paid amount counts as 0, so an
// unchanged sale on debt with no discount gives no warning.
QString SaleEditScreenState::changeWarning() const
{
    QStringList parts;
    const double discount = m_sale.discountAmount;
    if (discount > 0)
        parts << QStringLiteral("Chegirma (%1) olib tashlanadi.").arg(moneyText(discount));
    const double before = m_sale.paid.value_or(0);
    const double after = paidToSend();
    if (!sameAmount(before, after))
        parts << QStringLiteral("To'langan summa: %1 → %2.").arg(moneyText(before), moneyText(after));
    return parts.join(u'\n');
}

QCoro::Task<> SaleEditScreenState::saveTask()
{
    // A second tap does nothing while the question is open or the request is running; each flag is
    // set before its wait begins.
    if (m_saving || m_asking)
        co_return;
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const QList<DocItemInput> items = saleedit::itemsToSend(m_lines.items());
    // Lines may exist and still leave nothing to send, when none has a quantity above 0.
    if (items.isEmpty()) {
        snack(QStringLiteral("Kamida bitta mahsulot qoldiring"));
        co_return;
    }
    if (m_payType == QLatin1String("DEBT") && !m_customer) {
        snack(QStringLiteral("Qarzga sotish uchun mijoz tanlang"));
        co_return;
    }
    const QString saleId = m_sale.id;
    if (saleId.isEmpty()) {
        snack(QStringLiteral("Saqlanmadi"));
        co_return;
    }

    // The update replaces the discount and the paid amount: never without saying so.
    const QString warning = changeWarning();
    if (!warning.isEmpty()) {
        m_asking = true;
        const QString title = QStringLiteral("Chekni saqlash");
        const QString text = warning + QStringLiteral("\nDavom etamizmi?");
        const QString yes = QStringLiteral("Saqlash");
        const QString no = QStringLiteral("Bekor");
        const bool go = co_await ctx->get<Dialogs>().confirm(title, text, yes, no);
        // Comes before m_asking is touched, since the page may have been destroyed while the
        // question was open.
        if (!alive)
            co_return;
        m_asking = false;
        // Declining leaves the form as it is, and the flag is already cleared, so saving can be
        // tried again.
        if (!go || !ctx)
            co_return;
    }

    SaleEdit edit;
    edit.items = items;
    edit.paymentType = m_payType;
    edit.paid = paidToSend();
    // Without a customer the field stays unset, which only a sale not on debt can reach.
    if (m_customer)
        edit.counterpartyId = m_customer->id;
    edit.number = saleNumber(m_sale);

    // The same form saved again after a lost answer is the same action.
    const RecordChange<SaleEdit> update{saleId, edit};
    const ActionKey key = m_saveKey.keyFor(update);
    setSaving(true);
    const WriteResult result = co_await SalesEndpoints::of(*ctx).updateSale(update, key);
    if (!alive || !ctx)
        co_return;
    m_saveKey.settle(result);
    // Cleared on success and failure alike, so that a failed save can be repeated from the same
    // form.
    setSaving(false);
    if (result.ok) {
        snack(QStringLiteral("Chek yangilandi"));
        Q_EMIT finished(true);
        co_return;
    }
    snack(result.error.value_or(QStringLiteral("Saqlanmadi")));
}
