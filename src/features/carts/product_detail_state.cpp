/*
 * Shows one product beside what the active cart holds of it, and lets the user add an amount or
 * open the edit form. The shown values are worked out when read, so changes of the carts, the
 * user, the product or the amount text all emit changed(), after which the view can read them
 * again. carts() keeps the subscription on the current CartsController, and addToCart() writes
 * through that controller before it asks to close the page.
 */
#include "features/carts/product_detail_state.h"

#include "catalogue/catalogue_routes.h"
#include "catalogue/local_product_row.h"
#include "core/app_config.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"
#include "features/carts/carts_controller.h"
#include "session/auth_controller.h"

#include <QVariantMap>
#include <algorithm>

namespace productdetail {

// Accepts a decimal comma and outer spaces: " 2,5 " gives 2.5. Text that is no number, such as
// "abc", gives 0, and so do infinity and NaN.
double parseQty(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace productdetail

ProductDetailState::ProductDetailState(QObject *parent)
    : ScreenState(parent)
{
}

ProductDetailState::~ProductDetailState()
{
    endAlive();
}

void ProductDetailState::started()
{
    // The carts are rebuilt on a change of account: follow the new ones.
    connect(&ctx(), &AppContext::invalidated, this, [this](const QString &className) {
        if (className == QLatin1String(CartsController::staticMetaObject.className()))
            Q_EMIT changed();
    });
    connect(&ctx().get<AuthController>(), &AuthController::changed, this, &ProductDetailState::changed);
    // Called for its effect: it subscribes to the controller now, so a cart change before the
    // first read still reaches the view.
    carts();
}

CartsController &ProductDetailState::carts() const
{
    CartsController &current = ctx().get<CartsController>();
    // Connects just when the controller differs from the last one; connecting on each read would
    // make one cart change emit changed() several times.
    if (m_carts != &current) {
        if (m_carts)
            disconnect(m_carts, nullptr, this, nullptr);
        m_carts = &current;
        connect(&current, &CartsController::changed, this, &ProductDetailState::changed);
    }
    return current;
}

void ProductDetailState::setProduct(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Product>())
        setProductRow(value.value<Product>());
}

void ProductDetailState::setProductRow(const Product &product)
{
    m_product = product;
    Q_EMIT changed();
}

QVariant ProductDetailState::productValue() const
{
    return QVariant::fromValue(m_product);
}

QString ProductDetailState::imageUrl() const
{
    return AppConfig::imageUrl(m_product.imageUrl.value_or(QString()));
}

double ProductDetailState::inCart() const
{
    double sum = 0;
    for (const CartItem &line : carts().cartItems())
        if (line.productId == m_product.id)
            sum += line.quantity;
    return sum;
}

bool ProductDetailState::canEdit() const
{
    const AuthState &state = ctx().get<AuthController>().state();
    if (!state.user)
        return false;
    return state.user->role == QLatin1String("OWNER") || state.user->role == QLatin1String("ADMIN");
}

QVariantList ProductDetailState::rows() const
{
    QVariantList out;
    const auto row = [&out](const QString &label, const QString &value, const QString &tone = {}) {
        out.append(QVariantMap{{QStringLiteral("label"), label},
                               {QStringLiteral("value"), value},
                               {QStringLiteral("tone"), tone}});
    };
    const auto money = [](double v) { return fmt::moneySpaced(v) + QStringLiteral(" so'm"); };
    const auto amount = [this](double v) { return fmt::qty(v) + QLatin1Char(' ') + m_product.unit; };
    if (m_product.article && !m_product.article->isEmpty())
        row(QStringLiteral("Artikul"), *m_product.article);
    if (m_product.barcode && !m_product.barcode->isEmpty())
        row(QStringLiteral("Shtrix-kod"), *m_product.barcode);
    row(QStringLiteral("Sotish narxi"), money(m_product.salePrice));
    if (m_product.retailPrice > 0)
        row(QStringLiteral("Chakana narx"), money(m_product.retailPrice));
    row(QStringLiteral("Ombordagi qoldiq"), amount(m_product.available));
    row(QStringLiteral("Savatda"), amount(inCart()));
    const double left = remaining();
    row(QStringLiteral("Qo'shish mumkin"), amount(left),
        left > 0 ? QStringLiteral("good") : QStringLiteral("bad"));
    return out;
}

void ProductDetailState::setQtyText(const QString &text)
{
    // The same text emits nothing, so a field that writes back what it was just given does not
    // start another round.
    if (text == m_qtyText)
        return;
    m_qtyText = text;
    Q_EMIT changed();
}

bool ProductDetailState::canAdd() const
{
    return remaining() > 0 && qty() > 0;
}

QString ProductDetailState::addText() const
{
    return QStringLiteral("Savatga · ") + fmt::moneySpaced(m_product.sellingPrice() * qty()) +
           QStringLiteral(" so'm");
}

void ProductDetailState::minus()
{
    // Does not go below 1: from 1.5 the step gives 0.5, which is raised to 1.
    setQtyText(fmt::qty(std::max(qty() - 1, 1.0)));
}

void ProductDetailState::plus()
{
    // There is no upper limit here; addToCart() cuts the amount to remaining().
    setQtyText(fmt::qty(qty() + 1));
}

void ProductDetailState::addToCart()
{
    if (!canAdd())
        return;
    const double held = inCart();
    const double amount = std::min(qty(), remaining());
    CartsController &c = carts();
    if (held == 0)
        c.addProduct(m_product);
    c.setQty(m_product.id, held + amount);
    Q_EMIT closeRequested(QVariant());
}

void ProductDetailState::edit()
{
    if (canEdit())
        editProduct();
}

QCoro::Task<> ProductDetailState::editProduct()
{
    // The page may go while the form is open, so alive is taken before the wait and tested before
    // the signal. A form that returns false leaves this page open.
    const auto alive = this->alive();
    ProductFormArgs args;
    args.productId = m_product.id;
    Navigator &navigator = ctx().get<Navigator>();
    const bool saved = co_await ProductRoutes::openProductForm(navigator, args);
    if (alive && saved)
        Q_EMIT closeRequested(true);
}
