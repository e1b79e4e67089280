#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "features/sales/sale_edit_lines.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <optional>

class AppContext;

// The sale editor: a copy of one sale's lines, payment type and customer,
// sent back whole with "Saqlash". Closes with true after a save.
class SaleEditScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The sale map as the sale sheet holds it; read once.
    Q_PROPERTY(QVariant sale READ saleValue WRITE setSale NOTIFY saleChanged)
    Q_PROPERTY(QString title READ title NOTIFY saleChanged)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(QString customerName READ customerName NOTIFY customerChanged)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY customerChanged)
    Q_PROPERTY(QString payType READ payType NOTIFY payTypeChanged)
    Q_PROPERTY(int payIndex READ payIndex NOTIFY payTypeChanged)
    Q_PROPERTY(QStringList payTexts READ payTexts CONSTANT)
    Q_PROPERTY(double total READ total NOTIFY linesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    explicit SaleEditScreenState(QObject *parent = nullptr);
    ~SaleEditScreenState() override;

    static QUrl productSheetUrl();

    QVariant saleValue() const { return QVariant::fromValue(m_sale); }
    // From QML: the sale record, or a sale map.
    void setSale(const QVariant &sale);
    void loadSale(const Sale &sale);
    QString title() const;
    RecordListModelBase *lines() { return &m_lines; }
    const QList<SaleEditLine> &lineList() const { return m_lines.items(); }
    QString customerName() const;
    bool hasCustomer() const { return m_customer.has_value(); }
    std::optional<Customer> customer() const { return m_customer; }
    QString payType() const { return m_payType; }
    int payIndex() const { return saleedit::payIndexOf(m_payType); }
    QStringList payTexts() const { return saleedit::payTexts(); }
    double total() const { return saleedit::totalOf(m_lines.items()); }
    bool saving() const { return m_saving; }

    // Picking a choice of the selector; nothing else changes the code.
    Q_INVOKABLE void choosePayment(int index);
    Q_INVOKABLE void setQuantityText(int row, const QString &text);
    Q_INVOKABLE void setPriceText(int row, const QString &text);
    Q_INVOKABLE void removeLine(int row);
    // The picked product: one more of its first line, or a new line.
    void addPicked(const ProductHit &product);

    Q_INVOKABLE void addProduct() { addProductTask(); }
    Q_INVOKABLE void pickCustomer() { pickCustomerTask(); }
    Q_INVOKABLE void save() { saveTask(); }
    QCoro::Task<> addProductTask();
    QCoro::Task<> pickCustomerTask();
    QCoro::Task<> saveTask();

    // What saving would replace without saying so; empty when nothing.
    QString changeWarning() const;

Q_SIGNALS:
    void saleChanged();
    void linesChanged();
    void customerChanged();
    void payTypeChanged();
    void savingChanged();
    // The page closes with this result.
    void finished(bool saved);

private:
    void setLines(QList<SaleEditLine> lines);
    void setSaving(bool saving);
    double paidToSend() const;

    Sale m_sale;
    RecordListModel<SaleEditLine> m_lines;
    std::optional<Customer> m_customer;
    QString m_payType = QStringLiteral("CASH");
    bool m_saving = false;
    bool m_asking = false;
    RetryKey m_saveKey;
    AliveGuard m_alive; // the last member: it goes first
};
