#pragma once

#include "backoffice/action_key.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/product_detail.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/record_reader.h"
#include "features/products/product_form_rows.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <optional>

class AppContext;

// The product form: creates a product, or edits the one `productId` names.
// It loads the currencies, the groups and the product, keeps every input,
// saves, uploads a picked picture after the save, and then asks its page to
// close with true (finished).
class ProductCreateScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString initialName MEMBER m_initialName)
    Q_PROPERTY(QString initialBarcode MEMBER m_initialBarcode)
    Q_PROPERTY(QString initialImagePath MEMBER m_initialImagePath)
    Q_PROPERTY(QString productId MEMBER m_productId NOTIFY productIdChanged)
    Q_PROPERTY(bool editMode READ editMode NOTIFY productIdChanged)
    // The id of the product the last save wrote; the page tells its opener.
    Q_PROPERTY(QString savedId READ savedId NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title CONSTANT)

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString article READ article WRITE setArticle NOTIFY inputsChanged)
    Q_PROPERTY(QString productNumber READ productNumber WRITE setProductNumber NOTIFY inputsChanged)
    Q_PROPERTY(QString salePrice READ salePrice WRITE setSalePrice NOTIFY inputsChanged)
    Q_PROPERTY(QString buyPrice READ buyPrice WRITE setBuyPrice NOTIFY inputsChanged)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY inputsChanged)
    Q_PROPERTY(QString minStock READ minStock WRITE setMinStock NOTIFY inputsChanged)
    Q_PROPERTY(QString weight READ weight WRITE setWeight NOTIFY inputsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY inputsChanged)
    // The inputs the last save refused: number fields that did not read as
    // numbers, and "barcode" when an edit left no barcode.
    Q_PROPERTY(QStringList badFields READ badFields NOTIFY inputsChanged)

    Q_PROPERTY(RecordListModelBase *barcodes READ barcodes CONSTANT)
    // Extra barcodes are sent only when a product is created, so only then
    // can rows be added.
    Q_PROPERTY(bool canAddBarcodes READ canAddBarcodes NOTIFY productIdChanged)

    Q_PROPERTY(RecordListModelBase *currencies READ currencies CONSTANT)
    Q_PROPERTY(QString saleCurrency READ saleCurrency WRITE setSaleCurrency NOTIFY choicesChanged)
    Q_PROPERTY(QString buyCurrency READ buyCurrency WRITE setBuyCurrency NOTIFY choicesChanged)
    Q_PROPERTY(int saleCurrencyIndex READ saleCurrencyIndex NOTIFY choicesChanged)
    Q_PROPERTY(int buyCurrencyIndex READ buyCurrencyIndex NOTIFY choicesChanged)
    // Said in place of the currency boxes when the currencies could not be read.
    Q_PROPERTY(QString currencyError READ currencyError NOTIFY choicesChanged)
    // First entry "— Tanlanmagan —" (no group), then the groups.
    Q_PROPERTY(RecordListModelBase *groups READ groups CONSTANT)
    Q_PROPERTY(int groupIndex READ groupIndex NOTIFY choicesChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY choicesChanged)
    Q_PROPERTY(QString countryText READ countryText NOTIFY choicesChanged)
    Q_PROPERTY(QString supplierName READ supplierName NOTIFY choicesChanged)

    Q_PROPERTY(QString pickedImage READ pickedImage NOTIFY imageChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY imageChanged)
    // A picked picture can go again; a stored one only be replaced.
    Q_PROPERTY(bool imageRemovable READ imageRemovable NOTIFY imageChanged)

    Q_PROPERTY(bool hasStock READ hasStock NOTIFY stateChanged)
    Q_PROPERTY(QString stockText READ stockText NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    // Edit mode only: the product could not be read, so nothing may be saved.
    Q_PROPERTY(QString loadError READ loadError NOTIFY stateChanged)
public:
    static constexpr int kImageQuality = 80;
    static constexpr int kImageMaxWidth = 1600;

    explicit ProductCreateScreenState(QObject *parent = nullptr);
    ~ProductCreateScreenState() override;

    bool editMode() const { return !m_productId.isEmpty(); }
    QString savedId() const { return m_savedId; }
    bool canAddBarcodes() const { return !editMode(); }
    QString title() const;

    QString name() const { return m_name; }
    void setName(const QString &v) { set(m_name, v); }
    QString article() const { return m_article; }
    void setArticle(const QString &v) { set(m_article, v); }
    QString productNumber() const { return m_productNumber; }
    void setProductNumber(const QString &v) { set(m_productNumber, v); }
    QString salePrice() const { return m_salePrice; }
    void setSalePrice(const QString &v) { set(m_salePrice, v); }
    QString buyPrice() const { return m_buyPrice; }
    void setBuyPrice(const QString &v) { set(m_buyPrice, v); }
    QString unit() const { return m_unit; }
    void setUnit(const QString &v) { set(m_unit, v); }
    QString minStock() const { return m_minStock; }
    void setMinStock(const QString &v) { set(m_minStock, v); }
    QString weight() const { return m_weight; }
    void setWeight(const QString &v) { set(m_weight, v); }
    QString description() const { return m_description; }
    void setDescription(const QString &v) { set(m_description, v); }
    QStringList badFields() const { return m_badFields; }

    RecordListModelBase *barcodes() { return &m_barcodes; }
    QStringList barcodeTexts() const { return m_barcodeTexts; }
    // Reads the product again after its read failed.
    void retry() override;
    Q_INVOKABLE void setBarcode(int index, const QString &text);
    Q_INVOKABLE void addBarcode();
    Q_INVOKABLE void removeBarcode(int index);
    Q_INVOKABLE void generateBarcode(int index);

    RecordListModelBase *currencies() { return &m_currencies; }
    QString saleCurrency() const { return m_saleCurrency.value_or(QString()); }
    void setSaleCurrency(const QString &code);
    QString buyCurrency() const { return m_buyCurrency.value_or(QString()); }
    void setBuyCurrency(const QString &code);
    int saleCurrencyIndex() const { return currencyIndex(m_saleCurrency); }
    int buyCurrencyIndex() const { return currencyIndex(m_buyCurrency); }
    QString currencyError() const { return m_currencyError; }
    // "Qayta urinish" of currencies that could not be read.
    Q_INVOKABLE void retryCurrencies() { retryCurrenciesTask(); }
    QCoro::Task<> retryCurrenciesTask();
    RecordListModelBase *groups() { return &m_groups; }
    int groupIndex() const;
    Q_INVOKABLE void pickGroup(int index);
    QString groupId() const { return m_groupId.value_or(QString()); }
    QString countryCode() const { return m_countryCode; }
    QString countryText() const;
    QString supplierName() const { return m_supplier ? m_supplier->name : QString(); }
    std::optional<Customer> supplier() const { return m_supplier; }

    QString pickedImage() const { return m_pickedImage; }
    QString imageUrl() const { return m_imageUrl; }
    bool imageRemovable() const { return !m_pickedImage.isEmpty() || (!editMode() && !m_imageUrl.isEmpty()); }
    Q_INVOKABLE void removeImage();

    bool hasStock() const { return m_available.has_value(); }
    QString stockText() const;
    bool saving() const { return m_saving; }
    QString loadError() const { return m_loadError; }

    // Gestures of the page; each starts the task of the same name.
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void pickImage() { pickImageTask(); }
    Q_INVOKABLE void pickCountry() { pickCountryTask(); }
    Q_INVOKABLE void pickSupplier() { pickSupplierTask(); }

    QCoro::Task<> loadTask();
    QCoro::Task<> saveTask();
    QCoro::Task<> pickImageTask();
    QCoro::Task<> pickCountryTask();
    QCoro::Task<> pickSupplierTask();

Q_SIGNALS:
    void productIdChanged();
    void inputsChanged();
    void choicesChanged();
    void imageChanged();
    void stateChanged();
    // The save went through: the page closes with true.
    void finished(bool result);

private:
    // The form's values read for a save.
    struct SaveValues
    {
        QString name;
        double salePrice = 0;
        double buyPrice = 0;
        double minStock = 0;
        std::optional<double> weight; // none when not above 0
        QStringList codes;            // the barcodes typed, the first the main one
        std::optional<qint64> number;
    };

    // Takes the start values and begins loading.
    void started() override;
    // The values to save; none, with the reason told, when one is wrong.
    std::optional<SaveValues> readForSave();
    NewProduct newProduct(const SaveValues &v) const;
    ProductUpdate productUpdate(const SaveValues &v) const;
    void set(QString &field, const QString &v);
    void applyReferences(const records::ListRead<Currency> &currencies, const QList<ProductGroup> &groups);
    // The currencies offered, and the one a new price starts in.
    QString applyCurrencies(const records::ListRead<Currency> &currencies);
    void applyProduct(const ProductDetail &p);
    void setBarcodeTexts(QStringList texts);
    int currencyIndex(const std::optional<QString> &code) const;
    void forgetOwnPick();

    QString m_initialName;
    QString m_initialBarcode;
    QString m_initialImagePath;
    QString m_productId;
    QString m_savedId;

    QString m_name;
    QString m_article;
    QString m_productNumber;
    QString m_salePrice;
    QString m_buyPrice;
    QString m_unit = QStringLiteral("dona");
    QString m_minStock;
    QString m_weight;
    QString m_description;
    QStringList m_badFields;

    QStringList m_barcodeTexts{QString()};
    RecordListModel<BarcodeRow> m_barcodes;
    RecordListModel<FormOption> m_currencies;
    RecordListModel<FormOption> m_groups;
    std::optional<QString> m_saleCurrency;
    std::optional<QString> m_buyCurrency;
    QString m_currencyError;
    std::optional<QString> m_groupId;
    QString m_countryCode;
    std::optional<Customer> m_supplier;

    QString m_pickedImage;
    // A scaled copy this form made; removed once it is no longer needed.
    QString m_ownPick;
    QString m_imageUrl;

    std::optional<double> m_available;
    QString m_unitLabel = QStringLiteral("dona");
    bool m_saving = false;
    QString m_loadError;
    RetryKey m_saveKey;
    AliveGuard m_alive; // the last member: it goes first
};
