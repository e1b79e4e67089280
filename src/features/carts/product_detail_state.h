#pragma once

#include "catalogue/catalogue_routes.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

class AppContext;
class AuthController;
class CartsController;

namespace productdetail {
// The quantity field's number: "," read as "."; 0 when it is no number.
double parseQty(const QString &text);
} // namespace productdetail

// The product detail sheet: one local product, how much of it the active cart
// holds, and a quantity to put in. Follows the carts and the signed-in user.
class ProductDetailState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant product WRITE setProduct READ productValue NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(QString qtyText READ qtyText WRITE setQtyText NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(QString addText READ addText NOTIFY changed)
public:
    explicit ProductDetailState(QObject *parent = nullptr);
    ~ProductDetailState() override;

    void setProduct(const QVariant &value);
    void setProductRow(const Product &product);
    QVariant productValue() const;

    QString name() const { return m_product.name; }
    QString imageUrl() const;
    // [{label, value, tone}]: tone "good", "bad" or empty.
    QVariantList rows() const;
    bool canEdit() const;
    QString qtyText() const { return m_qtyText; }
    void setQtyText(const QString &text);
    bool canAdd() const;
    QString addText() const;

    double inCart() const;
    double remaining() const { return m_product.available - inCart(); }
    double qty() const { return productdetail::parseQty(m_qtyText); }

    Q_INVOKABLE void minus();
    Q_INVOKABLE void plus();
    // Puts the chosen quantity, within the stock, into the active cart and
    // asks the sheet to close.
    Q_INVOKABLE void addToCart();
    Q_INVOKABLE void edit();

Q_SIGNALS:
    void changed();
    // The sheet closes with this result (true after an edit was saved).
    void closeRequested(const QVariant &result);

private:
    QCoro::Task<> editProduct();
    CartsController &carts() const;
    void started() override;

    Product m_product;
    QString m_qtyText = QStringLiteral("1");
    mutable QPointer<CartsController> m_carts;
};
