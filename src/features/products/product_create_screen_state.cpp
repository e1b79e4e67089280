/*
 * Runs the product form on coroutines: start values go in, a load fills the choice lists and, when
 * a product id is set, the stored product, and a save turns the inputs into a create or an update
 * request. Numbers stay as typed text until readForSave parses them into SaveValues, from which
 * newProduct or productUpdate builds the request. The tasks share the form's members, so each one
 * takes the alive guard before its first wait and tests it before touching a member again. A save
 * is refused while a load runs, and a picked picture goes up only after the product is written.
 */
#include "features/products/product_create_screen_state.h"

#include "backoffice/cash_endpoints.h"
#include "backoffice/product_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/document_header.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "core/typed_number.h"
#include "features/products/country_table.h"
#include "features/products/product_form_values.h"
#include "features/products/product_sheets.h"
#include "platform/image_picker.h"
#include "ui/kit_dialogs.h"

#include <QFile>

namespace {
const QString kNoGroup = QStringLiteral("— Tanlanmagan —");
const QString kReadFailed = QStringLiteral("Mahsulot yuklanmadi");

// Only the text is trimmed, not the default: "  kg " gives "kg", and a blank unit box gives the
// default as passed.
QString trimmedOrDefault(const QString &text, const QString &def)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? def : t;
}

// Turns an empty text into "no value" for the optional request fields. It does not trim, so
// callers with typed text trim first; otherwise a box of blanks would count as a value.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// An absent text and a present but empty one both come out as no value, which is what the two
// currency codes need.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    return text ? nonEmpty(*text) : std::nullopt;
}
} // namespace

ProductCreateScreenState::ProductCreateScreenState(QObject *parent)
    : ScreenState(parent)
{
    // Builds the first barcode row from the single blank text the member starts with. The
    // parameter is taken by value, so passing the member itself is fine although the method then
    // assigns to it.
    setBarcodeTexts(m_barcodeTexts);
    m_groups.replace({FormOption{QString(), kNoGroup}});
}

// The guard ends first, so a task that resumes later finds it dead and leaves the members alone.
// Then the picture copy this form still owns is deleted.
ProductCreateScreenState::~ProductCreateScreenState()
{
    endAlive();
    forgetOwnPick();
}

// The start values are set before the load begins, because in edit mode applyProduct later
// replaces the name and the barcode with the stored ones. A start picture survives that, as
// applyProduct only sets the stored picture's address.
void ProductCreateScreenState::started()
{
    m_name = m_initialName;
    if (!m_initialBarcode.isEmpty())
        setBarcode(0, m_initialBarcode);
    // The start picture is uploaded like a picked one but is not recorded in m_ownPick, so the
    // form never deletes that file.
    if (!m_initialImagePath.isEmpty())
        m_pickedImage = m_initialImagePath;
    Q_EMIT inputsChanged();
    Q_EMIT imageChanged();
    loadTask();
}

QString ProductCreateScreenState::title() const
{
    return editMode() ? QStringLiteral("Mahsulotni tahrirlash") : QStringLiteral("Yangi mahsulot");
}

// Shared by the text setters; `field` refers to the member itself. An unchanged value returns
// early, so a box that writes back what it was just given raises no further signal.
void ProductCreateScreenState::set(QString &field, const QString &v)
{
    if (field == v)
        return;
    field = v;
    Q_EMIT inputsChanged();
}

// Barcodes

void ProductCreateScreenState::setBarcodeTexts(QStringList texts)
{
    m_barcodeTexts = std::move(texts);
    const qsizetype n = m_barcodeTexts.size();
    QList<BarcodeRow> rows;
    for (qsizetype i = 0; i < n; ++i)
        rows.append({m_barcodeTexts.at(i),
                     n == 1 ? QStringLiteral("Shtrix-kod") : QStringLiteral("Shtrix-kod %1").arg(i + 1),
                     n > 1});
    m_barcodes.replace(rows);
}

void ProductCreateScreenState::setBarcode(int index, const QString &text)
{
    // An unchanged text also returns here, since each accepted change replaces the whole row list.
    if (index < 0 || index >= m_barcodeTexts.size() || m_barcodeTexts.at(index) == text)
        return;
    QStringList texts = m_barcodeTexts;
    texts[index] = text;
    setBarcodeTexts(texts);
}

void ProductCreateScreenState::addBarcode()
{
    // The update sends one barcode: further rows would be dropped.
    if (editMode())
        return;
    setBarcodeTexts(m_barcodeTexts + QStringList{QString()});
}

void ProductCreateScreenState::removeBarcode(int index)
{
    // The last row always stays, so the form keeps at least one barcode box.
    if (editMode() || m_barcodeTexts.size() < 2 || index < 0 || index >= m_barcodeTexts.size())
        return;
    QStringList texts = m_barcodeTexts;
    texts.removeAt(index);
    setBarcodeTexts(texts);
}

void ProductCreateScreenState::generateBarcode(int index)
{
    if (index < 0 || index >= m_barcodeTexts.size())
        return;
    QStringList texts = m_barcodeTexts;
    texts[index] = productform::generateBarcode();
    setBarcodeTexts(texts);
}

// Selectors

int ProductCreateScreenState::currencyIndex(const std::optional<QString> &code) const
{
    // With rows USD and UZS, "UZS" gives 1, while no code or an unlisted one gives 0. Only an
    // empty list gives -1.
    const auto &rows = m_currencies.items();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (code && rows.at(i).value == *code)
            return int(i);
    return rows.isEmpty() ? -1 : 0;
}

void ProductCreateScreenState::setSaleCurrency(const QString &code)
{
    m_saleCurrency = code;
    Q_EMIT choicesChanged();
}

void ProductCreateScreenState::setBuyCurrency(const QString &code)
{
    m_buyCurrency = code;
    Q_EMIT choicesChanged();
}

int ProductCreateScreenState::groupIndex() const
{
    // Row 0 is the "no group" entry, so the search below starts at 1 and never compares a group id
    // with that entry's empty value.
    if (!m_groupId)
        return 0;
    const auto &rows = m_groups.items();
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows.at(i).value == *m_groupId)
            return int(i);
    return -1; // a stored group that is not listed stays as it is
}

void ProductCreateScreenState::pickGroup(int index)
{
    if (index < 0 || index >= m_groups.rowCount())
        return;
    // Row 0 stores no group at all rather than an empty id, which is how the save requests pass it
    // on.
    m_groupId = index == 0 ? std::nullopt : std::optional<QString>(m_groups.at(index).value);
    Q_EMIT choicesChanged();
}

QString ProductCreateScreenState::countryText() const
{
    return productform::countryName(m_countryCode);
}

QString ProductCreateScreenState::stockText() const
{
    return productform::formatNumber(m_available) + u' ' + m_unitLabel;
}

// Loading

QString ProductCreateScreenState::applyCurrencies(const records::ListRead<Currency> &currencies)
{
    QList<FormOption> codes;
    QString defaultCode;
    bool baseFound = false;
    for (const Currency &c : currencies.value_or(QList<Currency>())) {
        if (c.code.trimmed().isEmpty())
            continue; // nothing the server could take as a currency
        codes.append({c.code, c.code});
        if (!baseFound && c.isBase) {
            defaultCode = c.code;
            baseFound = true;
        }
    }
    if (!baseFound)
        defaultCode = codes.isEmpty() ? QStringLiteral("UZS") : codes.first().value;
    m_currencies.replace(codes);
    // A list that could not be read offers no choice and says so.
    m_currencyError = currencies ? QString() : docread::kCurrencies;
    return defaultCode;
}

QCoro::Task<> ProductCreateScreenState::retryCurrenciesTask()
{
    const auto alive = this->alive();
    const records::ListRead<Currency> read = co_await CashEndpoints::of(this->ctx()).readCurrencies();
    // An error already cleared means another retry filled the list during the wait; applying this
    // answer too would reset currencies chosen since then.
    if (!alive || m_currencyError.isEmpty())
        co_return;
    const QString defaultCode = applyCurrencies(read);
    // Nothing could be picked while the list was missing: a new price starts
    // in the default; a stored product keeps its own.
    if (!editMode()) {
        m_saleCurrency = defaultCode;
        m_buyCurrency = defaultCode;
    }
    Q_EMIT choicesChanged();
}

// Sets both prices to the default currency, so it has to run before applyProduct. The "no group"
// row must stay first, because groupIndex and pickGroup treat index 0 as no group.
void ProductCreateScreenState::applyReferences(const records::ListRead<Currency> &currencies,
                                               const QList<ProductGroup> &groups)
{
    const QString defaultCode = applyCurrencies(currencies);
    m_saleCurrency = defaultCode;
    m_buyCurrency = defaultCode;

    QList<FormOption> groupRows{FormOption{QString(), kNoGroup}};
    for (const ProductGroup &g : groups)
        groupRows.append({g.id, g.name.value_or(QStringLiteral("—"))});
    m_groups.replace(groupRows);
}

void ProductCreateScreenState::applyProduct(const ProductDetail &p)
{
    m_name = p.name;
    m_article = p.article;
    const auto &number = p.productNumber;
    // The limit keeps the cast within the range of qint64. A larger number, or none, leaves the
    // box empty, and a fraction would be dropped by the cast.
    m_productNumber = number && std::abs(*number) < 9e15 ? QString::number(qint64(*number)) : QString();
    setBarcodeTexts({p.barcode});
    m_salePrice = productform::formatNumber(p.salePrice);
    m_buyPrice = productform::formatNumber(p.buyPrice);
    m_unit = p.unit.value_or(QStringLiteral("dona"));
    // A separate copy, so the stock text keeps the stored unit while the user edits the unit box.
    m_unitLabel = m_unit;
    m_available = p.available;
    m_minStock = productform::formatNumber(p.minStock);
    m_weight = productform::formatNumber(p.weight);
    m_description = p.description;
    // A product without a currency code keeps the default that applyReferences has just set; the
    // buy price below works the same way.
    if (p.saleCurrencyCode)
        m_saleCurrency = *p.saleCurrencyCode;
    if (p.buyCurrencyCode)
        m_buyCurrency = *p.buyCurrencyCode;
    m_imageUrl = p.imageUrl;
    m_groupId = p.groupId;
    m_countryCode = p.countryCode;
    if (p.supplierId) {
        // Only the id and the name are filled in: the save sends the id and the page shows the
        // name.
        Customer s;
        s.id = *p.supplierId;
        s.name = p.supplierName.value_or(QStringLiteral("—"));
        m_supplier = s;
    } else {
        m_supplier.reset();
    }
}

void ProductCreateScreenState::retry()
{
    // Does nothing unless a load has failed, so a repeated tap cannot start a second load over
    // inputs already being edited.
    if (loading() || m_loadError.isEmpty())
        return;
    m_loadError.clear();
    setLoading(true);
    Q_EMIT stateChanged();
    loadTask();
}

QCoro::Task<> ProductCreateScreenState::loadTask()
{
    const auto alive = this->alive();
    // Both references are asked for at once.
    auto currenciesTask = CashEndpoints::of(this->ctx()).readCurrencies();
    auto groupsTask = ProductEndpoints::of(this->ctx()).loadGroups();
    // Both requests are already running, so waiting for them in turn takes about as long as the
    // slower one, not the sum.
    const records::ListRead<Currency> currencies = co_await std::move(currenciesTask);
    const QList<ProductGroup> groups = co_await std::move(groupsTask);
    if (!alive)
        co_return;
    std::optional<ProductDetail> product;
    if (editMode()) {
        const QString id = m_productId;
        product = co_await ProductEndpoints::of(this->ctx()).loadProduct(id);
        if (!alive)
            co_return;
    }
    // References first, then the product: in the reverse order the default currency would replace
    // the stored ones.
    applyReferences(currencies, groups);
    if (product)
        applyProduct(*product);
    else if (editMode())
        m_loadError = kReadFailed; // saving start values would overwrite the stored product
    setLoading(false);
    Q_EMIT inputsChanged();
    Q_EMIT choicesChanged();
    Q_EMIT imageChanged();
    Q_EMIT stateChanged();
    if (!m_loadError.isEmpty())
        snack(m_loadError);
}

// Saving

std::optional<ProductCreateScreenState::SaveValues> ProductCreateScreenState::readForSave()
{
    // The name is checked first and alone; a missing name returns before the marks in m_badFields
    // are touched. The remaining boxes are then read in one pass, so all the wrong ones are marked
    // together.
    SaveValues v;
    v.name = m_name.trimmed();
    if (v.name.isEmpty()) {
        snack(QStringLiteral("Mahsulot nomini kiriting"));
        return std::nullopt;
    }
    // A number typed wrong is refused rather than saved as 0.
    QStringList bad;
    const auto read = [&bad](const QString &text, const char *field) {
        // A blank box means 0; "1 000" is read as typed with group blanks.
        const auto n = text.trimmed().isEmpty() ? std::optional<double>(0)
                                                : parseTypedNumber(text, GroupBlanks::Allowed);
        if (!n)
            bad << QLatin1String(field);
        // The 0 given for a wrong number never reaches a request, because a non-empty `bad` ends
        // the read below.
        return n.value_or(0);
    };
    v.salePrice = read(m_salePrice, "salePrice");
    v.buyPrice = read(m_buyPrice, "buyPrice");
    v.minStock = read(m_minStock, "minStock");
    const double weight = read(m_weight, "weight");
    // A weight of 0, which a blank box also gives, or a negative one is left out of the request.
    if (weight > 0)
        v.weight = weight;
    for (const QString &text : std::as_const(m_barcodeTexts))
        if (!text.trimmed().isEmpty())
            v.codes << text.trimmed();
    // An update without a barcode leaves the stored one in place, so an
    // emptied field would be reported saved while nothing changed.
    const bool barcodeMissing = editMode() && v.codes.isEmpty();
    if (barcodeMissing)
        bad << QStringLiteral("barcode");
    // Also runs when `bad` is empty, so marks left by an earlier refused save are cleared once the
    // inputs read well.
    if (bad != m_badFields) {
        m_badFields = bad;
        Q_EMIT inputsChanged();
    }
    if (!bad.isEmpty()) {
        // The barcode message is used only when the barcode is the sole problem; together with a
        // wrong number, the number message wins.
        snack(bad.size() == 1 && barcodeMissing ? QStringLiteral("Shtrix-kod kiriting")
                                                : QStringLiteral("Son noto'g'ri kiritilgan"));
        return std::nullopt;
    }
    if (const QString typed = m_productNumber.trimmed(); !typed.isEmpty()) {
        bool ok = false;
        const qint64 n = typed.toLongLong(&ok);
        if (ok)
            v.number = n;
    }
    return v;
}

NewProduct ProductCreateScreenState::newProduct(const SaveValues &v) const
{
    NewProduct p;
    p.name = v.name;
    p.salePrice = v.salePrice;
    // The first code is the main barcode and the rest are extras: codes A, B, C give barcode A and
    // extras B, C. With no code typed, both stay unset.
    if (!v.codes.isEmpty())
        p.barcode = v.codes.first();
    if (v.codes.size() >= 2)
        p.extraBarcodes = v.codes.mid(1);
    p.unit = trimmedOrDefault(m_unit, QStringLiteral("dona"));
    p.buyPrice = v.buyPrice;
    p.article = nonEmpty(m_article.trimmed());
    p.productNumber = v.number;
    p.groupId = m_groupId;
    p.supplierId = m_supplier ? std::optional<QString>(m_supplier->id) : std::nullopt;
    p.countryCode = nonEmpty(m_countryCode);
    p.description = nonEmpty(m_description.trimmed());
    p.minStock = v.minStock;
    p.weight = v.weight;
    p.saleCurrencyCode = nonEmpty(m_saleCurrency);
    p.buyCurrencyCode = nonEmpty(m_buyCurrency);
    return p;
}

ProductUpdate ProductCreateScreenState::productUpdate(const SaveValues &v) const
{
    ProductUpdate u;
    u.name = v.name;
    u.article = nonEmpty(m_article.trimmed());
    // Only the first code goes into an update. readForSave refuses an edit without any barcode, so
    // one is present here.
    if (!v.codes.isEmpty())
        u.barcode = v.codes.first();
    u.unit = trimmedOrDefault(m_unit, QStringLiteral("dona"));
    u.salePrice = v.salePrice;
    u.buyPrice = v.buyPrice;
    u.saleCurrencyCode = nonEmpty(m_saleCurrency);
    u.buyCurrencyCode = nonEmpty(m_buyCurrency);
    u.groupId = m_groupId;
    u.supplierId = m_supplier ? std::optional<QString>(m_supplier->id) : std::nullopt;
    u.countryCode = nonEmpty(m_countryCode);
    u.description = nonEmpty(m_description.trimmed());
    u.minStock = v.minStock;
    u.weight = v.weight;
    u.productNumber = v.number;
    return u;
}

QCoro::Task<> ProductCreateScreenState::saveTask()
{
    // m_saving is set before the first wait, so a second tap during a save ends here and sends
    // nothing.
    if (m_saving || loading())
        co_return;
    // After a failed product read the boxes do not hold the stored values, so the save only
    // repeats the error.
    if (!m_loadError.isEmpty()) {
        snack(m_loadError);
        co_return;
    }
    const std::optional<SaveValues> values = readForSave();
    if (!values)
        co_return;
    m_saving = true;
    Q_EMIT stateChanged();

    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    WriteResult result;
    QString id;
    if (!editMode()) {
        const NewProduct p = newProduct(*values);
        // The same form saved again after a lost answer makes one product.
        const ActionKey key = m_saveKey.keyFor(p);
        result = co_await ProductEndpoints::of(*ctx).createProduct(p, key);
        id = result.text(QStringLiteral("id"));
    } else {
        // The request is built before the wait, so edits made while it runs do not change what is
        // sent.
        const RecordChange<ProductUpdate> update{m_productId, productUpdate(*values)};
        const ActionKey key = m_saveKey.keyFor(update);
        result = co_await ProductEndpoints::of(*ctx).updateProductFull(update, key);
        id = update.id;
    }
    if (!alive || !ctx)
        co_return;
    // The key is told the result before the error check, so it learns of failures as well as
    // successes.
    m_saveKey.settle(result);
    if (result.error) {
        m_saving = false;
        Q_EMIT stateChanged();
        snack(*result.error);
        co_return;
    }
    // Starts true so that a save without a picture gets the ordinary success message.
    bool uploaded = true;
    // A new product has its id only from the create answer, so the upload has to follow the save.
    // m_saving stays set until the upload ends, which blocks a second save meanwhile.
    if (!m_pickedImage.isEmpty() && !id.isEmpty()) {
        const QString path = m_pickedImage;
        uploaded = co_await ProductEndpoints::of(*ctx).uploadProductImage(id, path);
        if (!alive)
            co_return;
    }
    m_saving = false;
    Q_EMIT stateChanged();
    // The product is saved either way; a picture that did not go is said instead.
    m_savedId = id;
    snack(!uploaded    ? QStringLiteral("Rasm yuklanmadi")
          : editMode() ? QStringLiteral("Saqlandi")
                       : QStringLiteral("Mahsulot qo'shildi"));
    Q_EMIT finished(true);
}

// Picture

void ProductCreateScreenState::forgetOwnPick()
{
    if (!m_ownPick.isEmpty())
        QFile::remove(m_ownPick);
    m_ownPick.clear();
}

void ProductCreateScreenState::removeImage()
{
    if (!imageRemovable())
        return;
    forgetOwnPick();
    m_pickedImage.clear();
    // A stored picture stays on the server: no operation removes it.
    if (!editMode())
        m_imageUrl.clear();
    Q_EMIT imageChanged();
}

QCoro::Task<> ProductCreateScreenState::pickImageTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    // Without a camera there is nothing to choose, so the gallery opens with no question asked.
    ImagePicker::Source source = ImagePicker::Gallery;
    if (ctx->get<ImagePicker>().hasCamera()) {
        const QStringList options{QStringLiteral("Galereyadan tanlash"), QStringLiteral("Suratga olish")};
        const std::optional<int> choice =
            co_await ctx->get<KitDialogs>().choose(QStringLiteral("Rasm"), options);
        if (!alive || !ctx || !choice)
            co_return;
        source = *choice == 1 ? ImagePicker::Camera : ImagePicker::Gallery;
    }
    const std::optional<ImagePicker::Picked> picked =
        co_await ctx->get<ImagePicker>().pick(source, kImageQuality, kImageMaxWidth);
    if (!picked)
        co_return;
    // The form went away during the pick, so its destructor could not know of this file; it is
    // deleted here or it would be left behind.
    if (!alive) {
        QFile::remove(picked->path);
        co_return;
    }
    if (picked->path.isEmpty())
        co_return; // not a picture: nothing changes
    // The earlier copy goes before m_ownPick takes the new path; afterwards its path would be lost
    // and the file would remain.
    forgetOwnPick();
    m_ownPick = picked->path;
    m_pickedImage = picked->path;
    Q_EMIT imageChanged();
}

// Sheets

QCoro::Task<> ProductCreateScreenState::pickCountryTask()
{
    const auto alive = this->alive();
    const QUrl sheet = ProductSheets::countrySheet();
    const std::optional<QString> code = co_await open<QString>(sheet, {}, Navigator::Sheet);
    // A sheet closed without a choice leaves the country as it was.
    if (!alive || !code)
        co_return;
    m_countryCode = *code;
    Q_EMIT choicesChanged();
}

QCoro::Task<> ProductCreateScreenState::pickSupplierTask()
{
    const auto alive = this->alive();
    const QUrl sheet = ProductSheets::supplierSheet();
    const std::optional<Customer> chosen = co_await open<Customer>(sheet, {}, Navigator::Sheet);
    if (!alive)
        co_return;
    // Closing the sheet without a choice keeps the current supplier.
    if (chosen) {
        m_supplier = chosen;
        Q_EMIT choicesChanged();
    }
}
