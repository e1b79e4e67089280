#include "features/receiving/receiving_screen_state.h"

#include "backoffice/cash_endpoints.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/reply.h"
#include "backoffice/staff_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/doc_numbers.h"
#include "core/navigator.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "features/receiving/receiving_rows.h"
#include "features/receiving/supplier_payment_screen_state.h"
#include "session/auth_controller.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <algorithm>
#include <cmath>
#include <limits>

void ReceivingScreenState::setInitial(const QVariantMap &initial)
{
    const QJsonObject json = QJsonObject::fromVariantMap(initial);
    if (json == m_initial)
        return;
    m_initial = json;
    Q_EMIT initialChanged();
}

int ReceivingScreenState::indexOf(const RecordListModel<ReceivingChoice> &model, const QString &id)
{
    const QList<ReceivingChoice> &list = model.items();
    for (int i = 0; i < list.size(); ++i)
        if (!id.isEmpty() && list.at(i).id == id)
            return i;
    return -1;
}

const Currency *ReceivingScreenState::currencyOf(const QString &code) const
{
    for (const Currency &c : m_currencies)
        if (c.code == code)
            return &c;
    return nullptr;
}

QString ReceivingScreenState::labelFor(const Currency *currency)
{
    if (!currency)
        return QStringLiteral("so'm");
    if (!currency->symbol.isEmpty())
        return currency->symbol;
    if (!currency->code.isEmpty())
        return currency->code;
    return QStringLiteral("so'm");
}

double ReceivingScreenState::rateFor(const QString &code) const
{
    if (code.isEmpty())
        return 1;
    const Currency *c = currencyOf(code);
    return c && c->rate && std::isfinite(*c->rate) && *c->rate > 0 ? *c->rate : 1;
}

QCoro::Task<> ReceivingScreenState::init()
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const PosSession session = ctx.get<PosSessionController>().session();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx);
    CashEndpoints &cash = CashEndpoints::of(ctx);
    StaffEndpoints &staff = StaffEndpoints::of(ctx);
    // One after the other, in the order the back office expects them.
    const QList<WarehouseRef> warehouses = co_await receivings.loadWarehouses();
    if (!alive)
        co_return;
    const std::optional<qint64> next = co_await receivings.readNextReceivingNumber();
    if (!alive)
        co_return;
    const QList<Currency> currencies = co_await cash.loadCurrencies();
    if (!alive)
        co_return;
    const QList<LegalEntity> entities = co_await receivings.loadLegalEntities();
    if (!alive)
        co_return;
    const QList<StaffUser> users = co_await staff.loadUserList();
    if (!alive)
        co_return;

    const bool stored = !isNew();
    const QString preferred = ctx.get<SettingsController>().value().defaultWarehouseId;
    const bool preferredListed = !preferred.isEmpty() && std::any_of(warehouses.begin(), warehouses.end(),
                                                                     [&preferred](const WarehouseRef &w) {
                                                                         return w.id == preferred;
                                                                     });
    const Currency *defaultCurrency = nullptr;
    for (const Currency &c : currencies)
        if (!defaultCurrency && c.isDefault)
            defaultCurrency = &c;
    if (!defaultCurrency && !currencies.isEmpty())
        defaultCurrency = &currencies.first();
    std::optional<LegalEntity> mainEntity;
    for (const LegalEntity &e : entities)
        if (!mainEntity && e.isMain)
            mainEntity = e;
    if (!mainEntity && !entities.isEmpty())
        mainEntity = entities.first();
    const std::optional<AuthUser> me = ctx.get<AuthController>().state().user;
    const std::optional<double> storedRate = json::numberOpt(m_initial, QStringLiteral("rate"));
    const double rate = storedRate && std::isfinite(*storedRate) && *storedRate > 0 ? *storedRate : 1.0;

    m_lines.clear();
    if (stored) {
        const QJsonArray items = m_initial.value(QStringLiteral("items")).toArray();
        for (const QJsonValue &v : items) {
            const QJsonObject item = v.toObject();
            const QJsonObject product = item.value(QStringLiteral("product")).toObject();
            ReceivingLine line;
            line.productId = json::id(item.value(QStringLiteral("productId")));
            line.name = json::text(product, QStringLiteral("name"), QStringLiteral("—"));
            line.unit = json::text(product, QStringLiteral("unit"), QStringLiteral("dona"));
            line.imageUrl = json::text(product, QStringLiteral("imageUrl"));
            line.editQty(docnum::qtyStr(json::number(item, QStringLiteral("quantity"))));
            line.setPrice(json::number(item, QStringLiteral("price")) / rate);
            m_lines.append(line);
        }
    }

    QList<ReceivingChoice> warehouseChoices;
    for (const WarehouseRef &w : warehouses)
        warehouseChoices.append({w.id, w.name});
    m_warehouses.replace(warehouseChoices);
    const QString pointWarehouse = session.point ? session.point->warehouseId : QString();
    if (stored)
        m_warehouseId = json::text(m_initial, QStringLiteral("warehouseId"));
    else if (preferredListed)
        m_warehouseId = preferred;
    else if (!pointWarehouse.isEmpty())
        m_warehouseId = pointWarehouse; // also when unlisted: the server knows it
    else if (!warehouses.isEmpty())
        m_warehouseId = warehouses.first().id;

    const QJsonValue storedNumber = m_initial.value(QStringLiteral("number"));
    // An unread next number proposes none: the field stays empty and says why.
    m_nextUnread = !next;
    m_number = stored && !storedNumber.isUndefined() && !storedNumber.isNull() ? json::display(storedNumber)
               : next                                                          ? QString::number(*next)
                                                                               : QString();

    m_currencies = currencies;
    QList<ReceivingChoice> currencyChoices;
    for (const Currency &c : m_currencies) {
        const QString label = labelFor(&c);
        currencyChoices.append(
            {c.code, label == c.code ? c.code : c.code + QStringLiteral(" (") + label + ')'});
    }
    m_currencyChoices.replace(currencyChoices);
    const QString defaultCode = defaultCurrency ? defaultCurrency->code : QString();
    const QString storedCode = json::text(m_initial, QStringLiteral("currency"));
    m_currencyCode = stored && !storedCode.isEmpty() ? storedCode : defaultCode;
    const Currency *storedCurrency = stored ? currencyOf(storedCode) : nullptr;
    m_currencyLabel = labelFor(storedCurrency ? storedCurrency : currencyOf(defaultCode));

    QList<ReceivingChoice> entityChoices;
    for (const LegalEntity &e : entities)
        entityChoices.append({e.id, e.name.isEmpty() ? QStringLiteral("—") : e.name});
    m_legalEntities.replace(entityChoices);
    const QString storedEntity = json::text(m_initial, QStringLiteral("legalEntityId"));
    m_legalEntityId = !storedEntity.isEmpty() ? storedEntity : mainEntity ? mainEntity->id : QString();

    QList<ReceivingChoice> userChoices;
    for (const StaffUser &u : users)
        userChoices.append({u.id, u.name.value_or(QStringLiteral("—"))});
    m_users.replace(userChoices);
    const QString storedAccepted = json::text(m_initial, QStringLiteral("acceptedById"));
    const bool meListed =
        me && std::any_of(users.begin(), users.end(), [&me](const StaffUser &u) { return u.id == me->id; });
    m_acceptedById = !storedAccepted.isEmpty() ? storedAccepted : meListed ? me->id : QString();

    if (stored) {
        m_allocations = m_initial.value(QStringLiteral("allocations")).toArray();
        const double total = json::number(m_initial, QStringLiteral("total"));
        m_openedTotal = std::isfinite(total) ? total : 0.0;
        showPayments();
        const QString supplierId = json::id(m_initial.value(QStringLiteral("counterpartyId")));
        if (!supplierId.isEmpty()) {
            Customer supplier;
            supplier.id = supplierId;
            supplier.name = json::text(m_initial.value(QStringLiteral("counterparty")).toObject(),
                                       QStringLiteral("name"), QStringLiteral("—"));
            m_supplier = supplier;
        }
        const QDateTime date =
            QDateTime::fromString(json::text(m_initial, QStringLiteral("date")), Qt::ISODateWithMs);
        if (date.isValid())
            m_dateTime = date.toLocalTime();
        m_comment = json::text(m_initial, QStringLiteral("comment"));
    }
    showLines();
    readDone(false);
    m_baseline = snapshot();
    Q_EMIT changed();
    if (stored) {
        QStringList ids;
        for (const ReceivingLine &line : m_lines)
            ids << line.productId;
        fetchStock(ids);
    }
}

QString ReceivingScreenState::numberNote() const
{
    return m_nextUnread && m_number.trimmed().isEmpty() ? QStringLiteral("Keyingi raqamni o'qib bo'lmadi")
                                                        : QString();
}

QString ReceivingScreenState::enteredBy() const
{
    const std::optional<AuthUser> me = ctx().get<AuthController>().state().user;
    return me && !me->name.isEmpty() ? me->name : QStringLiteral("—");
}

QString ReceivingScreenState::supplierName() const
{
    return m_supplier ? m_supplier->name : QStringLiteral("Yetkazib beruvchi tanlang");
}

QString ReceivingScreenState::supplierBalanceText() const
{
    return m_supplier ? docnum::balanceText(m_supplier->balance) : QString();
}

QCoro::Task<> ReceivingScreenState::pickSupplierTask()
{
    const auto alive = this->alive();
    const QVariantMap options{
        {QStringLiteral("suppliersOnly"), true},
        {QStringLiteral("placeholderText"), QStringLiteral("Yetkazib beruvchi — qidirish...")},
        {QStringLiteral("snapFractions"), QVariantList{0.75}}};
    const std::optional<Customer> chosen =
        co_await open<Customer>(Routes::SupplierSheet, options, Navigator::Sheet);
    if (!alive || !chosen)
        co_return;
    m_supplier = *chosen;
    Q_EMIT changed();
}

QString ReceivingScreenState::dateText() const
{
    return m_dateTime.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString ReceivingScreenState::snapshot() const
{
    QStringList lines;
    for (const ReceivingLine &line : m_lines)
        lines << line.productId + ':' + line.qtyText + ':' + line.priceText;
    const QStringList parts{m_supplier ? m_supplier->id : QString(),
                            m_warehouseId,
                            m_currencyCode,
                            m_number.trimmed(),
                            m_dateTime.toLocalTime().toString(Qt::ISODate),
                            m_comment.trimmed(),
                            m_legalEntityId,
                            m_acceptedById,
                            lines.join('|')};
    return parts.join('~');
}

bool ReceivingScreenState::dirty() const
{
    if (m_closed || !m_baseline)
        return false;
    return snapshot() != *m_baseline;
}

double ReceivingScreenState::grandTotal() const
{
    double sum = 0;
    for (const ReceivingLine &line : m_lines)
        sum += line.total();
    return std::isfinite(sum) ? sum : 0.0;
}

QString ReceivingScreenState::grandTotalText() const
{
    return docnum::money(grandTotal()) + ' ' + m_currencyLabel;
}

void ReceivingScreenState::setNumber(const QString &text)
{
    if (text == m_number)
        return;
    m_number = text;
    Q_EMIT changed();
}

void ReceivingScreenState::setComment(const QString &text)
{
    if (text == m_comment)
        return;
    m_comment = text;
    Q_EMIT changed();
}

void ReceivingScreenState::chooseWarehouse(const QString &id)
{
    if (id == m_warehouseId)
        return;
    m_warehouseId = id;
    ++m_stockEpoch;
    m_stock.clear();
    showLines();
    showHits();
    Q_EMIT changed();
    QStringList ids;
    for (const Product &p : m_hits)
        ids << p.id;
    fetchStock(ids);
}

void ReceivingScreenState::chooseLegalEntity(const QString &id)
{
    m_legalEntityId = id;
    Q_EMIT changed();
}

void ReceivingScreenState::chooseAcceptedBy(const QString &id)
{
    m_acceptedById = id;
    Q_EMIT changed();
}

void ReceivingScreenState::onCurrencyChanged(const QString &code)
{
    if (code.isEmpty() || code == m_currencyCode)
        return;
    const double oldRate = rateFor(m_currencyCode);
    const double newRate = rateFor(code);
    if (newRate > 0 && newRate != oldRate) {
        for (ReceivingLine &line : m_lines) {
            const double price = line.priceVal();
            if (price > 0)
                line.setPrice(price * oldRate / newRate);
        }
    }
    m_currencyCode = code;
    m_currencyLabel = labelFor(currencyOf(code));
    showLines();
    Q_EMIT changed();
}

QCoro::Task<> ReceivingScreenState::pickDateTimeTask()
{
    const auto alive = this->alive();
    KitDialogs &dialogs = ctx().get<KitDialogs>();
    const std::optional<QDateTime> picked = co_await receiving::pickDayAndTime(dialogs, m_dateTime);
    if (!alive || !picked)
        co_return;
    m_dateTime = *picked;
    Q_EMIT changed();
}

std::optional<double> ReceivingScreenState::stockOf(const QString &productId,
                                                    std::optional<double> fallback) const
{
    const auto it = m_stock.constFind(productId);
    return it != m_stock.constEnd() ? std::optional<double>(*it) : fallback;
}

bool ReceivingScreenState::hasLine(const QString &productId) const
{
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&productId](const ReceivingLine &l) { return l.productId == productId; });
}

void ReceivingScreenState::showLines()
{
    QList<ReceivingLineRow> rows;
    rows.reserve(m_lines.size());
    for (const ReceivingLine &line : m_lines)
        rows.append(ReceivingLineRow::of(line, stockOf(line.productId, line.stock)));
    m_lineRows.replace(std::move(rows));
}

void ReceivingScreenState::showHits()
{
    QList<ReceivingHitRow> rows;
    rows.reserve(m_hits.size());
    for (const Product &p : m_hits)
        rows.append(ReceivingHitRow::of(p, m_stock.value(p.id, p.available), hasLine(p.id)));
    m_hitRows.replace(std::move(rows));
}

QCoro::Task<> ReceivingScreenState::fetchStock(QStringList ids)
{
    if (m_warehouseId.isEmpty() || ids.isEmpty())
        co_return;
    const quint64 epoch = m_stockEpoch;
    const auto alive = this->alive();
    ProductEndpoints &products = ProductEndpoints::of(ctx());
    const QMap<QString, double> stock = co_await products.warehouseStock(m_warehouseId, ids);
    if (!alive || epoch != m_stockEpoch)
        co_return;
    if (stock.isEmpty()) {
        // Also what a failed read gives: the figures stay, and a line whose
        // stock was never known says it could not be read.
        for (ReceivingLine &line : m_lines)
            line.stockUnread = line.stockUnread || (!line.stock && ids.contains(line.productId));
        showLines();
        co_return;
    }
    for (const QString &id : ids)
        m_stock.insert(id, stock.value(id, 0.0));
    showLines();
    showHits();
}

void ReceivingScreenState::editQty(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row].editQty(text);
    showLines();
    Q_EMIT changed();
}

void ReceivingScreenState::editPrice(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row].editPrice(text);
    showLines();
    Q_EMIT changed();
}

void ReceivingScreenState::editTotal(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row].editTotal(text);
    showLines();
    Q_EMIT changed();
}

void ReceivingScreenState::touchLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    const QString before = m_lines.at(row).totalText;
    m_lines[row].touch();
    if (m_lines.at(row).totalText == before)
        return;
    showLines();
    Q_EMIT changed();
}

void ReceivingScreenState::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines.removeAt(row);
    showLines();
    showHits();
    Q_EMIT changed();
}

QString ReceivingScreenState::createText() const
{
    return localcat::createOffer(m_search);
}

void ReceivingScreenState::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT searchChanged();
    runSearch(text);
}

QCoro::Task<> ReceivingScreenState::runSearch(QString text)
{
    if (text.trimmed().isEmpty()) {
        m_searchRequest.dropAll();
        m_hits.clear();
        m_selected = -1;
        showHits();
        Q_EMIT searchChanged();
        co_return;
    }
    const auto ticket = m_searchRequest.begin();
    const auto alive = this->alive();
    const std::optional<QList<Product>> rows =
        co_await localcat::searchSelected(ctx(), text, kMaxHits, alive);
    // Only the answer to the latest text counts.
    if (!alive || !m_searchRequest.accept(ticket) || !rows)
        co_return;
    m_hits = *rows;
    m_selected = m_hits.isEmpty() ? -1 : 0;
    showHits();
    Q_EMIT searchChanged();
    QStringList ids;
    for (const Product &p : m_hits)
        ids << p.id;
    fetchStock(ids);
}

bool ReceivingScreenState::searchKey(int key)
{
    const bool creatable = !m_search.trimmed().isEmpty();
    const int count = int(m_hits.size()) + (creatable ? 1 : 0);
    if (count == 0)
        return false;
    switch (key) {
    case Qt::Key_Down:
        m_selected = m_selected < 0 ? 0 : std::min(m_selected + 1, count - 1);
        Q_EMIT searchChanged();
        return true;
    case Qt::Key_Up:
        m_selected = std::max(m_selected - 1, 0);
        Q_EMIT searchChanged();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0 && m_selected < m_hits.size()) {
            addHit(m_selected);
            return true;
        }
        if (creatable && m_selected == m_hits.size()) {
            createFromSearch();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void ReceivingScreenState::addHit(int row)
{
    if (row < 0 || row >= m_hits.size())
        return;
    const Product product = m_hits.at(row);
    if (hasLine(product.id))
        return; // the tick: nothing to add, nothing cleared
    addLine(product);
    clearSearch();
}

void ReceivingScreenState::clearSearch()
{
    m_searchRequest.dropAll();
    m_search.clear();
    m_hits.clear();
    m_selected = -1;
    showHits();
    Q_EMIT searchChanged();
}

QCoro::Task<> ReceivingScreenState::addLine(Product product)
{
    if (hasLine(product.id))
        co_return;
    ReceivingLine line;
    line.productId = product.id;
    line.name = product.name;
    line.unit = product.unit;
    line.imageUrl = product.imageUrl.value_or(QString());
    line.stock = stockOf(product.id, product.available);
    m_lines.append(line);
    showLines();
    showHits();
    Q_EMIT changed();
    Q_EMIT focusLine(int(m_lines.size()) - 1);

    const auto alive = this->alive();
    ProductEndpoints &products = ProductEndpoints::of(ctx());
    const std::optional<QString> currency =
        m_currencyCode.isEmpty() ? std::nullopt : std::optional<QString>(m_currencyCode);
    const double cost = co_await products.productCost(product.id, currency);
    if (!alive || !(cost > 0) || !std::isfinite(cost))
        co_return;
    // Only into a line still there whose price nobody has typed.
    for (ReceivingLine &l : m_lines) {
        if (l.productId != product.id)
            continue;
        if (l.priceTyped() || l.priceText != QStringLiteral("0"))
            co_return;
        l.setPrice(cost);
        showLines();
        Q_EMIT changed();
        co_return;
    }
}

QCoro::Task<> ReceivingScreenState::createFromSearch()
{
    const QString text = m_search.trimmed();
    if (text.isEmpty())
        co_return;
    const auto alive = this->alive();
    const bool created = co_await localcat::createNamed(ctx(), text);
    if (!alive || !created)
        co_return;
    co_await runSearch(text);
}

QCoro::Task<> ReceivingScreenState::editLineProductTask(int row)
{
    if (row < 0 || row >= m_lines.size())
        co_return;
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    ProductFormArgs args;
    args.productId = m_lines.at(row).productId;
    const bool saved = co_await ProductRoutes::openProductForm(ctx.get<Navigator>(), args);
    if (!alive || !saved)
        co_return;
    const QString pointId = localcat::posSessionPointId(ctx);
    if (pointId.isEmpty())
        co_return;
    CatalogSync &sync = CatalogSync::of(ctx);
    co_await sync.syncCatalog(pointId);
}

bool ReceivingScreenState::tryLeave()
{
    if (!dirty())
        return true;
    askLeave();
    return false;
}

QCoro::Task<> ReceivingScreenState::askLeave()
{
    if (m_asking)
        co_return;
    m_asking = true;
    const auto alive = this->alive();
    Dialogs &dialogs = ctx().get<Dialogs>();
    const QString title = QStringLiteral("Hujjat saqlanmagan");
    const QString text = QStringLiteral("Kirimni saqlaysizmi?");
    const QString cancelText = QStringLiteral("Bekor");
    const QString discardText = QStringLiteral("Saqlamasdan chiqish");
    const QString saveText = QStringLiteral("Saqlash");
    const Dialogs::Answer answer = co_await dialogs.ask3(title, text, cancelText, discardText, saveText);
    if (!alive)
        co_return;
    m_asking = false;
    if (answer == Dialogs::Answer::Confirm) {
        save();
    } else if (answer == Dialogs::Answer::Second) {
        m_closed = true;
        Q_EMIT changed();
        closeOwnPage();
    }
}

QList<DocItemInput> ReceivingScreenState::itemsToSend() const
{
    QList<DocItemInput> items;
    for (const ReceivingLine &line : m_lines) {
        const double qty = line.qtyVal();
        // An empty or unreadable quantity reads 0: the line is left out.
        if (qty > 0)
            items.append({line.productId, qty, line.priceVal()});
    }
    return items;
}

QList<LabelSourceItem> ReceivingScreenState::labelRows() const
{
    QList<LabelSourceItem> rows;
    for (const ReceivingLine &line : m_lines) {
        const double qty = line.qtyVal();
        if (!(qty > 0))
            continue;
        LabelSourceItem row;
        row.name = line.name;
        row.productId = line.productId;
        const double rounded = std::round(qty); // halves away from zero
        row.quantity = rounded < double(std::numeric_limits<int>::max()) ? int(rounded) : 0;
        rows.append(row);
    }
    return rows;
}

std::optional<qint64> ReceivingScreenState::numberToSend() const
{
    bool ok = false;
    const qint64 n = m_number.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QCoro::Task<> ReceivingScreenState::saveTask()
{
    if (m_busy)
        co_return;
    if (!m_supplier) {
        snack(QStringLiteral("Yetkazib beruvchini tanlang"));
        co_return;
    }
    if (m_warehouseId.isEmpty()) {
        snack(QStringLiteral("Omborni tanlang"));
        co_return;
    }
    const QList<DocItemInput> items = itemsToSend();
    if (items.isEmpty()) {
        snack(QStringLiteral("Kamida bitta mahsulot qo'shing"));
        co_return;
    }
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const bool creating = isNew();
    const QString id = json::text(m_initial, QStringLiteral("id"));
    const Customer supplier = *m_supplier;
    const std::optional<qint64> number = numberToSend();
    const QString date = m_dateTime.toUTC().toString(Qt::ISODateWithMs);
    const auto orNone = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    const std::optional<QString> currency = orNone(m_currencyCode);
    const std::optional<QString> legalEntity = orNone(m_legalEntityId);
    const std::optional<QString> acceptedBy = orNone(m_acceptedById);
    const std::optional<QString> comment = orNone(m_comment.trimmed());

    // The same document sent again after a lost answer is the same action.
    const QByteArray content = (id + '~' + snapshot()).toUtf8() + DocItemInput::keyContent(items);
    const ActionKey key = m_saveKey.forAttempt(content);
    m_busy = true;
    Q_EMIT changed();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx);
    WriteResult result;
    if (creating)
        result = co_await receivings.createReceiving(supplier.id, m_warehouseId, date, items, number,
                                                     currency, legalEntity, acceptedBy, comment, key);
    else
        // A cleared comment goes as "": leaving it out would keep the stored one.
        result =
            co_await receivings.updateReceiving(id, supplier.id, m_warehouseId, date, items, number, currency,
                                                legalEntity, acceptedBy, m_comment.trimmed(), key);
    if (!alive)
        co_return;
    m_saveKey.settle(result.unanswered);
    m_busy = false;
    Q_EMIT changed();
    if (!result.ok) {
        snack(result.error.value_or(creating ? QStringLiteral("Kirim saqlanmadi")
                                             : QStringLiteral("Saqlanmadi")));
        co_return;
    }
    m_closed = true;
    Q_EMIT changed();
    const QVariant savedNumber = result.values.value(QStringLiteral("number"));
    const QString numberText = savedNumber.isValid() ? savedNumber.toString() : QString();
    snack(QStringLiteral("Kirim #") + numberText +
          (creating ? QStringLiteral(" saqlandi — qoldiq oshdi") : QStringLiteral(" yangilandi")));

    Dialogs &dialogs = ctx.get<Dialogs>();
    const QString savedId = result.text(QStringLiteral("id"));
    if (creating && !savedId.isEmpty()) {
        const QString title = QStringLiteral("To'lov");
        const QString text = supplier.name + QStringLiteral("ga to'lov qilasizmi?");
        const QString yes = QStringLiteral("Ha, to'lash");
        const QString later = QStringLiteral("Keyinroq");
        const bool pay = co_await dialogs.confirmFocused(title, text, yes, later);
        if (!alive)
            co_return;
        if (pay) {
            const QVariant total = result.values.value(QStringLiteral("total"));
            const double totalValue = total.isValid() ? total.toDouble() : 0.0;
            const QVariantMap args{
                {QStringLiteral("supplier"), QVariant::fromValue(supplier)},
                {QStringLiteral("balance"), supplier.balance - totalValue},
                {QStringLiteral("receivingId"), savedId},
                {QStringLiteral("amount"), total.isValid() ? QVariant(totalValue) : QVariant()}};
            co_await open<bool>(Routes::SupplierPayment, args);
            if (!alive)
                co_return;
        }
    }

    const QString labelTitle = QStringLiteral("Kirim saqlandi");
    const QString labelText =
        QStringLiteral("Qabul qilingan mahsulotlarga yorliq (shtrix-kod) chop etasizmi?");
    const QString labelYes = QStringLiteral("Ha, yorliq");
    const QString labelNo = QStringLiteral("Yo'q");
    const bool labels = co_await dialogs.confirmFocused(labelTitle, labelText, labelYes, labelNo);
    if (!alive)
        co_return;
    if (labels) {
        co_await openLabelPrinting(ctx, labelRows());
        if (!alive)
            co_return;
    }
    closeOwnPage();
}

QCoro::Task<> ReceivingScreenState::openLabelsTask()
{
    const QList<LabelSourceItem> rows = labelRows();
    if (rows.isEmpty()) {
        snack(QStringLiteral("Yorliq uchun mahsulot qo'shing (soni > 0)"));
        co_return;
    }
    co_await openLabelPrinting(ctx(), rows);
}

QCoro::Task<> ReceivingScreenState::removeTask()
{
    if (isNew() || m_busy)
        co_return;
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const QString title = QStringLiteral("Kirimni o'chirish");
    const QString text =
        QStringLiteral("Bu kirim o'chiriladi va qoldiq/balans qaytariladi. Davom etilsinmi?");
    const QString yes = QStringLiteral("O'chirish");
    const QString no = QStringLiteral("Bekor");
    const bool sure = co_await ctx.get<Dialogs>().confirm(title, text, yes, no, true);
    if (!alive || !sure)
        co_return;
    const QString id = json::text(m_initial, QStringLiteral("id"));
    const ActionKey key = m_deleteKey.forAttempt(id.toUtf8());
    m_busy = true;
    Q_EMIT changed();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx);
    const WriteResult result = co_await receivings.deleteReceiving(id, key);
    if (!alive)
        co_return;
    m_deleteKey.settle(result.unanswered);
    m_busy = false;
    Q_EMIT changed();
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("O'chirilmadi")));
        co_return;
    }
    m_closed = true;
    Q_EMIT changed();
    snack(QStringLiteral("Kirim o'chirildi"));
    closeOwnPage();
}
