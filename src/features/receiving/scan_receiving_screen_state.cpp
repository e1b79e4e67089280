/*
 * Turns photos of a supplier's invoice into a receiving that the user checks and saves. init()
 * sends the photos while the header's lists load, and fill() puts the resulting draft into the
 * header and the lines. A line without a product is settled through resolveLineTask(), whose two
 * ways both end in assignProduct(). saveTask() refuses while an unmatched line has a quantity,
 * then creates the receiving and emits finished(true). Rows can shift during a wait, so tasks
 * remember a line by its serial and look its row up again with rowOfSerial().
 */
#include "features/receiving/scan_receiving_screen_state.h"

#include "backoffice/cash_endpoints.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/warehouse_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/doc_numbers.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/receiving/receiving_requests.h"
#include "session/auth_controller.h"
#include "ui/kit_dialogs.h"

#include <algorithm>
#include <cmath>

// The line keeps the text as typed and reads the number from it each time, so a half-typed value
// in the field is not rewritten.
double ScanLine::qtyVal() const
{
    return docnum::readNumber(qtyText);
}

double ScanLine::priceVal() const
{
    return docnum::readNumber(priceText);
}

// A product that is NaN or infinite counts as 0, so one odd line does not spoil the document's
// sum.
double ScanLine::total() const
{
    const double value = qtyVal() * priceVal();
    return std::isfinite(value) ? value : 0.0;
}

// Builds a display copy of the line, with the currency label baked into the total. The printed
// name is noted only where it differs: a line read as "Shakar 1kg" and matched to "Shakar 1 kg"
// gets the note "Hujjatda: Shakar 1kg".
ScanLineRow ScanLineRow::of(const ScanLine &line, const QString &currencyLabel)
{
    ScanLineRow row;
    row.matched = line.matched();
    row.title = line.matched() ? line.name : line.rawName;
    if (!line.matched())
        row.note = QStringLiteral("Mahsulot mos kelmadi — bosib tanlang");
    else if (line.rawName != line.name)
        row.note = QStringLiteral("Hujjatda: ") + line.rawName;
    row.qtyLabel = QStringLiteral("Soni (") + line.unit + u')';
    row.qtyText = line.qtyText;
    row.priceText = line.priceText;
    row.totalText = docnum::money(line.total()) + u' ' + currencyLabel;
    return row;
}

QUrl ScanReceivingScreenState::lineSheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Receiving/ScanLineSheet.qml"));
}

// Only stores the paths; the scan itself starts in init(), which reads them from here.
void ScanReceivingScreenState::setImagePaths(const QStringList &paths)
{
    if (paths == m_paths)
        return;
    m_paths = paths;
    Q_EMIT changed();
}

// Gives the currency's symbol, or else the code itself: "USD" becomes "$" if the list has that
// symbol and stays "USD" if it has none. An empty code gives "so'm".
QString ScanReceivingScreenState::labelForCode(const QString &code) const
{
    for (const Currency &c : m_currencies) {
        if (c.code != code)
            continue;
        if (!c.symbol.isEmpty())
            return c.symbol;
        // The code is found but has no symbol, so the search ends and the code serves as the
        // label.
        break;
    }
    return code.isEmpty() ? QStringLiteral("so'm") : code;
}

QCoro::Task<> ScanReceivingScreenState::init()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    setError(QString());
    setLoading(true);
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx);
    CashEndpoints &cash = CashEndpoints::of(ctx);
    // The four lists are read while the AI reads the photos.
    QCoro::Task<std::optional<QList<WarehouseRef>>> warehousesRead =
        WarehouseEndpoints::of(ctx).readWarehouses();
    // A QCoro task starts running when it is called, so these requests are under way before the
    // scan is awaited. The co_awaits further down only collect their answers.
    QCoro::Task<records::ListRead<Currency>> currenciesRead = cash.readCurrencies();
    QCoro::Task<QList<LegalEntity>> entitiesRead = receivings.loadLegalEntities();
    QCoro::Task<std::optional<qint64>> nextRead = receivings.readNextReceivingNumber();
    // Copied so that the key and the request are made from the same photos, even if
    // setImagePaths() is called during the wait.
    const QStringList paths = m_paths;
    // The same photos sent again after no answer are the same request.
    const ActionKey key = m_scanKey.keyFor(receiving::InvoiceScan{paths});
    const std::chrono::milliseconds wait = m_scanWait;
    const ReceivingScan scan = co_await receivings.scanReceiving(paths, key, wait);
    // Awaited even when the page is gone, so none of them outlives its wait.
    const std::optional<QList<WarehouseRef>> warehouses = co_await std::move(warehousesRead);
    const records::ListRead<Currency> currencies = co_await std::move(currenciesRead);
    const QList<LegalEntity> entities = co_await std::move(entitiesRead);
    const std::optional<qint64> next = co_await std::move(nextRead);
    if (!alive)
        co_return;
    // Settled before the draft is looked at, so a failed scan also closes its key. A timeout is
    // reported because the same photos may then be sent again under the same key.
    m_scanKey.settle(scan.timedOut);
    // Without a draft nothing is filled in, and the lists just read are dropped with it; another
    // init() reads them anew.
    if (!scan.draft) {
        setError(scan.error.isEmpty() ? QStringLiteral("Hujjat o'qilmadi") : scan.error);
        setLoading(false);
        Q_EMIT changed();
        co_return;
    }
    QString entityId;
    // Takes the first entity marked as main; the isEmpty() test keeps a later one from replacing
    // it. Without a main one, the first in the list is used.
    for (const LegalEntity &e : entities)
        if (entityId.isEmpty() && e.isMain)
            entityId = e.id;
    if (entityId.isEmpty() && !entities.isEmpty())
        entityId = entities.first().id;
    fill(*scan.draft, warehouses, currencies, entityId, next);
    readDone(false);
    Q_EMIT changed();
}

// Repeats only the failed lists, not the scan. The draft's choices are still in m_scanned, so a
// list that arrives late is matched against them just as in fill().
QCoro::Task<> ScanReceivingScreenState::retryListsTask()
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    if (m_header.warehouse.failed()) {
        const std::optional<QList<WarehouseRef>> read = co_await WarehouseEndpoints::of(ctx).readWarehouses();
        if (!alive)
            co_return;
        applyWarehouses(read);
    }
    if (m_currency.failed()) {
        const records::ListRead<Currency> read = co_await CashEndpoints::of(ctx).readCurrencies();
        if (!alive)
            co_return;
        applyCurrencies(read);
    }
    // The currency label is part of every row's text, so the rows are built again after it may
    // have changed.
    showLines();
    Q_EMIT changed();
}

// Prefers the warehouse found by the scan, but only if the list has it; otherwise the first listed
// one is taken, or none after a failed or empty read. setRead() has to come first because listed()
// looks into that list.
void ScanReceivingScreenState::applyWarehouses(const std::optional<QList<WarehouseRef>> &read)
{
    m_header.warehouse.setRead(read ? std::optional(DocumentChoice::of(*read)) : std::nullopt,
                               docread::kWarehouses);
    const bool listed = m_scanned.warehouseId && m_header.warehouse.listed(*m_scanned.warehouseId);
    m_header.warehouse.choose(listed                     ? *m_scanned.warehouseId
                              : !read || read->isEmpty() ? QString()
                                                         : read->first().id);
}

void ScanReceivingScreenState::applyCurrencies(const records::ListRead<Currency> &read)
{
    setCurrencies(read);
    // The default currency if one is marked, or else the first in the list. It matters only when
    // the scan found no code.
    QString firstCode;
    for (const Currency &c : m_currencies)
        if (firstCode.isEmpty() && c.isDefault)
            firstCode = c.code;
    if (firstCode.isEmpty() && !m_currencies.isEmpty())
        firstCode = m_currencies.first().code;
    // A scanned code is taken without asking whether it is listed, unlike a scanned warehouse.
    m_currency.choose(m_scanned.currencyCode.value_or(firstCode));
    // Runs after choose(), since currencyCode() must already give the new code. A label from the
    // draft goes before the one worked out from the list.
    m_currencyLabel = m_scanned.currencyLabel.value_or(labelForCode(currencyCode()));
}

// Replaces what an earlier scan left: supplier, printed name, lines, invoice total and comment are
// set anew even where the draft has none.
void ScanReceivingScreenState::fill(const ReceivingDraft &draft,
                                    const std::optional<QList<WarehouseRef>> &warehouses,
                                    const records::ListRead<Currency> &currencies,
                                    const QString &legalEntityId, std::optional<qint64> next)
{
    m_supplier.reset();
    m_printedName.reset();
    if (draft.supplier) {
        m_printedName = draft.supplier->rawName;
        // Only a supplier with an id is a chosen one. Otherwise just the printed name is kept, for
        // printedText() and for the supplier sheet's first search.
        if (draft.supplier->id) {
            Customer c;
            c.id = *draft.supplier->id;
            c.name = draft.supplier->name.value_or(QStringLiteral("—"));
            c.balance = draft.supplier->balance.value_or(0.0);
            m_supplier = c;
        }
    }

    // Must be set before the two calls below, which read the draft's choices from here and not
    // from the draft.
    m_scanned = ScannedChoices{draft.warehouseId, draft.currencyCode, draft.currencyLabel};
    applyWarehouses(warehouses);
    applyCurrencies(currencies);

    m_legalEntityId = legalEntityId;
    const std::optional<AuthUser> me = ctx().get<AuthController>().state().user;
    m_acceptedById = me ? me->id : QString();
    // Without the invoice's number and the next one, the field stays empty and says why.
    const std::optional<qint64> number = draft.invoiceNumber ? draft.invoiceNumber : next;
    m_header.numberUnread = !number;
    // The invoice's own number goes first: with 45 on the paper and 112 as the next one, the field
    // shows 45.
    m_header.number = number ? QString::number(*number) : QString();
    if (draft.date) {
        const QDateTime date = QDateTime::fromString(*draft.date, Qt::ISODateWithMs);
        // An unreadable date leaves the header's date as it was.
        if (date.isValid())
            m_header.dateTime = date.toLocalTime();
    }

    m_lines.clear();
    for (const ReceivingDraftLine &item : draft.items) {
        ScanLine line;
        // The counter runs on over repeated scans, so a task still waiting for an old line cannot
        // hit a new one with the same serial.
        line.serial = m_nextSerial++;
        line.productId = item.productId.value_or(QString());
        line.rawName = item.rawName.value_or(QStringLiteral("—"));
        // Falls back from the matched name to the printed one, then to a dash.
        line.name = item.matchedName.value_or(item.rawName.value_or(QStringLiteral("—")));
        line.unit = item.unit.value_or(QStringLiteral("dona"));
        // A quantity the scan did not find counts as 1, and a missing price as 0. The 0 is what
        // later lets assignProduct() fill in the product's cost.
        line.qtyText = docnum::qtyStr(item.quantity.value_or(1.0));
        line.priceText = docnum::qtyStr(item.price.value_or(0.0));
        m_lines.append(line);
    }
    // Kept apart from grandTotal(), so the user can compare the invoice's printed sum with the sum
    // of the lines.
    m_invoiceTotal = draft.grandTotal;
    m_header.comment = draft.notes.value_or(QString());
    showLines();
}

// Shown only while no supplier is chosen; it tells the user whom to look for.
QString ScanReceivingScreenState::printedText() const
{
    return !m_supplier && m_printedName ? QStringLiteral("Hujjatda: ") + *m_printedName : QString();
}

QString ScanReceivingScreenState::invoiceTotalText() const
{
    if (!m_invoiceTotal)
        return {};
    return QStringLiteral("Hujjatdagi jami: ") + docnum::money(*m_invoiceTotal) + u' ' + m_currencyLabel;
}

// Counts every unmatched line, also one without a quantity, which saveTask() would let pass.
int ScanReceivingScreenState::unmatched() const
{
    return int(std::count_if(m_lines.begin(), m_lines.end(), [](const ScanLine &l) { return !l.matched(); }));
}

QString ScanReceivingScreenState::linesHeading() const
{
    return QStringLiteral("Mahsulotlar (") + QString::number(m_lines.size()) + u')';
}

// With five lines of which two are unmatched, the text says that 3 are matched and 2 are still to
// be chosen or deleted.
QString ScanReceivingScreenState::bannerText() const
{
    const int open = unmatched();
    if (open == 0)
        return QString::number(m_lines.size()) +
               QStringLiteral(" ta mahsulot moslandi. Tekshirib tasdiqlang.");
    return QString::number(m_lines.size() - open) + QStringLiteral(" ta moslandi, ") + QString::number(open) +
           QStringLiteral(" ta mos kelmadi — tanlang yoki o'chiring.");
}

// Unmatched lines are included. The single totals are finite, but their sum can still overflow and
// is then given as 0.
double ScanReceivingScreenState::grandTotal() const
{
    double sum = 0;
    for (const ScanLine &line : m_lines)
        sum += line.total();
    return std::isfinite(sum) ? sum : 0.0;
}

QString ScanReceivingScreenState::totalLabel() const
{
    return QStringLiteral("Umumiy (") + m_currencyLabel + u')';
}

// Rebuilds all rows from m_lines. It has to follow any change to a line or to m_currencyLabel,
// because the rows hold finished texts and not references.
void ScanReceivingScreenState::showLines()
{
    QList<ScanLineRow> rows;
    rows.reserve(m_lines.size());
    for (const ScanLine &line : m_lines)
        rows.append(ScanLineRow::of(line, m_currencyLabel));
    m_lineRows.replace(std::move(rows));
}

// Gives -1 once the line has been removed, and callers then drop their result.
int ScanReceivingScreenState::rowOfSerial(int serial) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).serial == serial)
            return i;
    return -1;
}

// Only the label changes. The prices are the ones on the invoice, so they are not converted as the
// receiving editor does it. Choosing the current currency again does nothing.
void ScanReceivingScreenState::chooseCurrency(const QString &code)
{
    if (code.isEmpty() || !m_currency.choose(code))
        return;
    m_currencyLabel = labelForCode(code);
    showLines();
    Q_EMIT changed();
}

QVariantMap ScanReceivingScreenState::supplierSheetOptions() const
{
    // The sheet starts searched for the printed name, which also fills "Yangi".
    QVariantMap options = ReceivingDocumentState::supplierSheetOptions();
    options.insert(QStringLiteral("initialQuery"), m_printedName.value_or(QString()));
    return options;
}

// A text equal to the stored one is ignored, so a field that writes back what it was given does
// not cause another rebuild.
void ScanReceivingScreenState::editQty(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size() || m_lines.at(row).qtyText == text)
        return;
    m_lines[row].qtyText = text;
    showLines();
    Q_EMIT changed();
}

// A price above 0 entered here also keeps assignProduct() from putting the product's cost in its
// place.
void ScanReceivingScreenState::editPrice(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size() || m_lines.at(row).priceText == text)
        return;
    m_lines[row].priceText = text;
    showLines();
    Q_EMIT changed();
}

// The rows below move up by one, which is why waiting tasks hold a serial and not a row.
void ScanReceivingScreenState::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines.removeAt(row);
    showLines();
    Q_EMIT changed();
}

// Asks how to settle the line and passes it on to the catalogue or to the product form. A closed
// sheet, or an answer other than "pick" or "create", leaves the line as it is.
QCoro::Task<> ScanReceivingScreenState::resolveLineTask(int row)
{
    if (row < 0 || row >= m_lines.size())
        co_return;
    const auto alive = this->alive();
    const int serial = m_lines.at(row).serial;
    const QVariantMap args{{QStringLiteral("rawName"), m_lines.at(row).rawName}};
    const QUrl sheet = lineSheetUrl();
    const std::optional<QString> choice = co_await open<QString>(sheet, args, Navigator::Sheet);
    if (!alive || !choice)
        co_return;
    // The line may have moved while the sheet was open.
    const int now = rowOfSerial(serial);
    if (now < 0)
        co_return;
    if (*choice == u"pick")
        co_await pickFromCatalogTask(now);
    else if (*choice == u"create")
        co_await createForLineTask(now);
}

// Takes the serial again from the row it was given, because the catalogue opens another wait
// during which lines can move.
QCoro::Task<> ScanReceivingScreenState::pickFromCatalogTask(int row)
{
    if (row < 0 || row >= m_lines.size())
        co_return;
    const auto alive = this->alive();
    const int serial = m_lines.at(row).serial;
    const QString title = QStringLiteral("Mahsulotni moslash");
    const std::optional<Product> picked = co_await localcat::pickProduct(ctx(), title);
    if (!alive || !picked)
        co_return;
    co_await assignProduct(serial, *picked);
}

// Works in four steps: the product form, a sync that brings the new product into the local
// catalogue, a lookup there by id, and the assignment to the line. If the lookup finds nothing,
// the product exists all the same, so the user is told to pick it from the list.
QCoro::Task<> ScanReceivingScreenState::createForLineTask(int row)
{
    if (row < 0 || row >= m_lines.size())
        co_return;
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    const int serial = m_lines.at(row).serial;
    ProductFormArgs args;
    args.initialName = m_lines.at(row).rawName;
    const ProductFormResult form = co_await ProductRoutes::openProductFormFor(ctx.get<Navigator>(), args);
    if (!alive || !form.saved)
        co_return;
    // A failed sync leaves the local catalogue as it was; it is read anyway.
    const QString pointId = co_await localcat::syncPoint(ctx);
    if (!alive || pointId.isEmpty())
        co_return;
    CatalogSync &sync = CatalogSync::of(ctx);
    // The product just made, by the id the form gave: a search by the
    // invoice's words could find another product, whose stock would then rise.
    std::optional<Product> made;
    if (!form.productId.isEmpty()) {
        try {
            // A lookup that throws is treated like one that finds nothing: both end in the message
            // below.
            made = co_await sync.localProductById(pointId, form.productId);
        } catch (const std::exception &) {
            made.reset();
        }
    }
    // Stands after the try block so that it covers the wait whichever way it ended.
    if (!alive)
        co_return;
    if (!made) {
        snack(QStringLiteral("Mahsulot yaratildi — ro'yxatdan tanlang"));
        co_return;
    }
    co_await assignProduct(serial, *made);
}

// Puts the product on the line at once, then fetches its cost if the line has no price. The
// product is taken by value, since the coroutine still needs its id after the wait.
QCoro::Task<> ScanReceivingScreenState::assignProduct(int serial, Product product)
{
    const int row = rowOfSerial(serial);
    if (row < 0)
        co_return;
    // This reference holds only up to the co_await below. Afterwards lines may have been added or
    // removed, so the row is looked up again.
    ScanLine &line = m_lines[row];
    line.productId = product.id;
    line.name = product.name;
    line.unit = product.unit;
    showLines();
    Q_EMIT changed();
    if (line.priceVal() > 0)
        co_return; // the invoice's price stays
    const auto alive = this->alive();
    // An empty code is passed on as no currency, not as an empty text.
    const std::optional<QString> currency =
        currencyCode().isEmpty() ? std::nullopt : std::optional<QString>(currencyCode());
    ProductEndpoints &products = ProductEndpoints::of(ctx());
    const double cost = co_await products.productCost(product.id, currency);
    // Written as !(cost > 0) so that NaN is turned away as well; the last test stops an infinite
    // cost.
    if (!alive || !(cost > 0) || !std::isfinite(cost))
        co_return;
    // Only into the line still there, still priced 0 and still this product's.
    const int now = rowOfSerial(serial);
    // During the wait the user may have deleted the line, typed a price or matched another
    // product, and the late answer must not overwrite that.
    if (now < 0 || m_lines.at(now).productId != product.id || m_lines.at(now).priceVal() != 0)
        co_return;
    m_lines[now].priceText = docnum::qtyStr(cost);
    showLines();
    Q_EMIT changed();
}

QCoro::Task<> ScanReceivingScreenState::addManualLineTask()
{
    const auto alive = this->alive();
    const QString title = QStringLiteral("Mahsulot qo'shish");
    const std::optional<Product> picked = co_await localcat::pickProduct(ctx(), title);
    if (!alive || !picked)
        co_return;
    // Keeps a product from being added twice by hand. A scanned line can still be matched to a
    // product that another line has.
    const bool onDocument = std::any_of(m_lines.begin(), m_lines.end(),
                                        [&picked](const ScanLine &l) { return l.productId == picked->id; });
    if (onDocument) {
        snack(QStringLiteral("Bu mahsulot allaqachon qo'shilgan"));
        co_return;
    }
    ScanLine line;
    line.serial = m_nextSerial++;
    line.productId = picked->id;
    line.name = picked->name;
    // Nothing was printed for this line, so both names are the same and the row shows no
    // "Hujjatda" note.
    line.rawName = picked->name;
    line.unit = picked->unit;
    m_lines.append(line);
    showLines();
    Q_EMIT changed();
    // The product is already on the line; the call is made for the cost, which assignProduct()
    // fills in while the price is 0.
    co_await assignProduct(line.serial, *picked);
}

// Checks come first, and each one that fails ends with a message and leaves the document
// untouched. Only then is the receiving built and sent.
QCoro::Task<> ScanReceivingScreenState::saveTask()
{
    // A second press during the request ends here. There is no wait between this test and the line
    // that sets m_saving, so two saves cannot both get through.
    if (m_saving)
        co_return;
    // The supplier is read through m_supplier further down, which relies on this check having
    // stopped a document without one.
    if (const QString missing = m_header.receivingMissing(m_supplier.has_value()); !missing.isEmpty()) {
        snack(missing);
        co_return;
    }
    // An unmatched line with quantity 0 does not block the save; it is left out. Of four lines
    // with one such, three are sent if the others are matched and have quantities.
    const int open = int(std::count_if(m_lines.begin(), m_lines.end(),
                                       [](const ScanLine &l) { return !l.matched() && l.qtyVal() > 0; }));
    if (open > 0) {
        snack(QString::number(open) + QStringLiteral(" ta mahsulot mos kelmadi — tanlang yoki o'chiring"));
        co_return;
    }
    QList<DocItemInput> items;
    for (const ScanLine &line : m_lines)
        if (line.matched() && line.qtyVal() > 0)
            items.append({line.productId, line.qtyVal(), line.priceVal()});
    if (items.isEmpty()) {
        snack(QStringLiteral("Kamida bitta mahsulot qo'shing"));
        co_return;
    }
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    // Sends an empty choice as a missing value, so an unset field does not go out as an empty id.
    const auto orNone = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    GoodsDocument doc;
    doc.counterpartyId = m_supplier->id;
    doc.warehouseId = warehouseId();
    doc.number = m_header.numberToSend();
    doc.date = m_header.dateToSend();
    doc.currency = orNone(currencyCode());
    doc.legalEntityId = orNone(m_legalEntityId);
    doc.acceptedById = orNone(m_acceptedById);
    doc.comment = m_header.commentToSend();
    doc.items = GoodsDocumentLine::of(items);
    // The same document sent again after a lost answer is the same action.
    const ActionKey key = m_saveKey.keyFor(doc);
    m_saving = true;
    Q_EMIT changed();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx);
    const WriteResult result = co_await receivings.createReceiving(doc, key);
    // The request may have succeeded even so, but there is no page left to report it on.
    if (!alive)
        co_return;
    m_saveKey.settle(result);
    m_saving = false;
    Q_EMIT changed();
    // The lines and the header stay as they are, and m_saving is already off, so the user can
    // correct the document and save again.
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Kirim saqlanmadi")));
        co_return;
    }
    // The number comes from the back office's answer and not from the field. If the answer has
    // none, the message shows the bare "#".
    const QVariant savedNumber = result.values.value(QStringLiteral("number"));
    snack(QStringLiteral("Kirim #") + (savedNumber.isValid() ? savedNumber.toString() : QString()) +
          QStringLiteral(" yaratildi — qoldiq oshdi"));
    Q_EMIT finished(true);
}
