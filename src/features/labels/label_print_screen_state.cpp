/*
 * Turns the opener's items into label rows, lets the user adjust them and prints the selected
 * ones. load joins m_source with the local catalogue by product id and fills m_rows; later edits
 * go through updateRows, and the model's signals are passed on as changed so that totals and texts
 * are read again. Label settings aren't kept here: they are read from SettingsController when
 * needed and written back through saveSetting. printTask gathers the rows once, then follows
 * either the central or the local route, with m_printing barring a second job until it ends.
 */
#include "features/labels/label_print_screen_state.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/product_endpoints.h"
#include "core/app_context.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "print/label_document.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Rounds to tenths and turns a negative zero into a plain one: -0.04 rounds to -0, which would
// otherwise be shown as "-0.0".
QString oneDecimal(double v)
{
    const double r = std::round(v * 10) / 10;
    return QString::number(r == 0 ? 0.0 : r, 'f', 1);
}

const AppSettings &settingsOf(AppContext &ctx)
{
    return ctx.get<SettingsController>().value();
}

} // namespace

LabelPrintScreenState::LabelPrintScreenState(QObject *parent)
    : ScreenState(parent)
{
}

LabelPrintScreenState::LabelPrintScreenState(AppContext &ctx, QList<LabelSourceItem> source)
    : ScreenState(ctx)
    , m_source(std::move(source))
{
    start();
}

// The model is connected before load fills it, so the first rows already reach the listeners of
// changed. From here on setSource loads by itself; a source set earlier is only stored and waits
// for this call.
void LabelPrintScreenState::started()
{
    m_started = true;
    connect(&ctx().get<SettingsController>(), &SettingsController::changed, this,
            &LabelPrintScreenState::settingsChanged);
    connect(&m_rows, &QAbstractItemModel::dataChanged, this, &LabelPrintScreenState::changed);
    connect(&m_rows, &QAbstractItemModel::modelReset, this, &LabelPrintScreenState::changed);
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, &LabelPrintScreenState::changed);
    load();
}

QVariantList LabelPrintScreenState::source() const
{
    QVariantList out;
    for (const auto &item : m_source)
        out << item.toMap();
    return out;
}

void LabelPrintScreenState::setSource(const QVariantList &source)
{
    m_source.clear();
    for (const QVariant &v : source)
        m_source << LabelSourceItem::fromVariant(v);
    Q_EMIT sourceChanged();
    if (m_started)
        load();
}

QCoro::Task<> LabelPrintScreenState::load()
{
    const auto alive = this->alive();
    const QString pointId = ctx().get<PosSessionController>().session().pointId();
    QHash<QString, Product> byId;
    // Holds the failure until the rows are in place and the page is known to be alive. The labels
    // can still be listed without the catalogue, but with no barcode and a price of 0.
    bool unreadable = false;
    if (!pointId.isEmpty()) {
        try {
            const QList<Product> products = co_await CatalogSync::of(this->ctx()).localProducts(pointId);
            for (const Product &p : products)
                byId.insert(p.id, p); // a later row of the same id wins
        } catch (const std::exception &) {
            unreadable = true;
        }
    }
    if (!alive)
        co_return;
    // m_source is read only after the wait above, so a source set in the meantime is the one
    // shown, even by a load that began earlier.
    QList<LabelRow> rows;
    for (const LabelSourceItem &item : m_source) {
        LabelRow row;
        row.name = item.name;
        row.received = item.quantity;
        const auto it = byId.constFind(item.productId);
        if (it != byId.constEnd()) {
            if (it->barcode && !it->barcode->isEmpty())
                row.barcode = it->barcode;
            // The sale price stands in when there is no retail price above 0.
            row.price = it->retailPrice > 0 ? it->retailPrice : it->salePrice;
        }
        // A quantity of 1500 gives "999" and -2 gives "0"; received keeps the quantity unclamped.
        row.countText = QString::number(std::clamp(item.quantity, 0, LabelRow::kMaxCount));
        rows << row;
    }
    m_rows.replace(rows);
    setLoading(false);
    Q_EMIT changed();
    if (unreadable)
        snack(QStringLiteral("Mahalliy katalog o'qilmadi"));
}

int LabelPrintScreenState::total() const
{
    int sum = 0;
    for (const LabelRow &row : m_rows.items())
        if (row.selected)
            sum += row.count();
    return sum;
}

// An empty list counts as all selected, since all_of holds for no rows.
QString LabelPrintScreenState::toggleText() const
{
    const auto &rows = m_rows.items();
    const bool all = std::all_of(rows.begin(), rows.end(), [](const LabelRow &r) { return r.selected; });
    return all ? QStringLiteral("Belgini olish") : QStringLiteral("Hammasi");
}

QString LabelPrintScreenState::summary() const
{
    const AppSettings s = settingsOf(ctx());
    // Fractions of a millimetre are cut, not rounded: 58.7 is shown as 58.
    return QStringLiteral("Jami: %1 yorliq · %2x%3 mm")
        .arg(total())
        .arg(qint64(std::trunc(s.labelWidthMm)))
        .arg(qint64(std::trunc(s.labelHeightMm)));
}

bool LabelPrintScreenState::showPrice() const
{
    return settingsOf(ctx()).labelShowPrice;
}

QString LabelPrintScreenState::printerText() const
{
    const QString name = settingsOf(ctx()).labelPrinterName;
    return QStringLiteral("Yorliq printeri: ") +
           (name.isEmpty() ? QStringLiteral("tanlanmagan (dialog)") : name);
}

QString LabelPrintScreenState::offsetXText() const
{
    return QStringLiteral("X ") + oneDecimal(settingsOf(ctx()).labelOffsetXmm);
}

QString LabelPrintScreenState::offsetYText() const
{
    return QStringLiteral("Y ") + oneDecimal(settingsOf(ctx()).labelOffsetYmm);
}

QString LabelPrintScreenState::nameScaleText() const
{
    return QStringLiteral("×") + oneDecimal(settingsOf(ctx()).labelNameScale);
}

QString LabelPrintScreenState::priceScaleText() const
{
    return QStringLiteral("×") + oneDecimal(settingsOf(ctx()).labelPriceScale);
}

QString LabelPrintScreenState::barcodeScaleText() const
{
    return QStringLiteral("×") + oneDecimal(settingsOf(ctx()).labelBarcodeScale);
}

void LabelPrintScreenState::resetToReceived()
{
    updateRows([](LabelRow &r) {
        r.countText = QString::number(std::clamp(r.received, 0, LabelRow::kMaxCount));
        r.selected = true;
    });
}

void LabelPrintScreenState::setAllToOne()
{
    updateRows([](LabelRow &r) {
        r.countText = QStringLiteral("1");
        r.selected = true;
    });
}

void LabelPrintScreenState::toggleAll()
{
    // The button's text decides the action, so the two can't disagree; the wording here must match
    // the one in toggleText. With two of three rows selected, the first call selects all and the
    // next clears all.
    const bool all = toggleText() == QLatin1String("Belgini olish");
    updateRows([all](LabelRow &r) { r.selected = !all; });
}

void LabelPrintScreenState::setSelected(int row, bool selected)
{
    // A negative row must stop here, because updateRows takes it to mean all rows.
    if (row >= 0)
        updateRows([selected](LabelRow &r) { r.selected = selected; }, row);
}

void LabelPrintScreenState::setCountText(int row, const QString &text)
{
    const QString digits = LabelRow::countDigits(text);
    if (row >= 0)
        updateRows([digits](LabelRow &r) { r.countText = digits; }, row);
}

// The page may be gone before the write ends, so after the wait only the guarded context is
// touched, never a member. A failure is then still told on whatever page is open.
QCoro::Task<> LabelPrintScreenState::saveSetting(QCoro::Task<> write)
{
    QPointer<AppContext> ctx = &this->ctx();
    try {
        co_await std::move(write);
    } catch (const std::exception &) {
        if (ctx)
            ctx->get<Snackbar>().show(QStringLiteral("Sozlama saqlanmadi"));
    }
}

void LabelPrintScreenState::setShowPrice(bool show)
{
    saveSetting(ctx().get<SettingsController>().setLabelShowPrice(show));
}

void LabelPrintScreenState::choosePrinter(const QString &url, const QString &name)
{
    // An empty url is ignored and the stored printer stays.
    if (!url.isEmpty())
        saveSetting(ctx().get<SettingsController>().setLabelPrinter(url, name));
}

void LabelPrintScreenState::nudge(int dx, int dy)
{
    const AppSettings &s = settingsOf(ctx());
    // Rounding keeps float noise out of the stored offsets: from 1.0 a dx of -1 gives 0.5. A step
    // of 0 still writes that axis, rounded to tenths.
    const auto round1 = [](double v) { return std::round(v * 10) / 10; };
    const double x = round1(s.labelOffsetXmm + dx * kOffsetStepMm);
    const double y = round1(s.labelOffsetYmm + dy * kOffsetStepMm);
    saveSetting(ctx().get<SettingsController>().setLabelOffset(x, y));
}

// Changes one scale per call and passes none for the other two. Any other `which` writes nothing.
void LabelPrintScreenState::stepScale(const QString &which, int step)
{
    const AppSettings &s = settingsOf(ctx());
    auto &settings = ctx().get<SettingsController>();
    const double delta = step * kScaleStep;
    // Rounded so that repeated steps stay on tenths; the setter clamps.
    const auto next = [delta](double v) { return std::round((v + delta) * 10) / 10; };
    if (which == QLatin1String("name"))
        saveSetting(settings.setLabelScales(next(s.labelNameScale), std::nullopt, std::nullopt));
    else if (which == QLatin1String("price"))
        saveSetting(settings.setLabelScales(std::nullopt, next(s.labelPriceScale), std::nullopt));
    else if (which == QLatin1String("barcode"))
        saveSetting(settings.setLabelScales(std::nullopt, std::nullopt, next(s.labelBarcodeScale)));
}

void LabelPrintScreenState::resetSize()
{
    saveSetting(ctx().get<SettingsController>().setLabelSize(58, 40));
}

// The change works on a copy, and the model sees the result only through replace. A negative
// `only` changes all rows; one past the end returns before the model is touched, so with three
// rows an index of 3 does nothing.
void LabelPrintScreenState::updateRows(const std::function<void(LabelRow &)> &change, int only)
{
    QList<LabelRow> rows = m_rows.items();
    if (only >= rows.size())
        return;
    for (int i = 0; i < rows.size(); ++i)
        if (only < 0 || i == only)
            change(rows[i]);
    m_rows.replace(rows);
}

void LabelPrintScreenState::setPrinting(bool on)
{
    if (m_printing == on)
        return;
    m_printing = on;
    Q_EMIT changed();
}

QCoro::Task<> LabelPrintScreenState::printTask(bool central)
{
    const auto alive = this->alive();
    // Nothing waits between this check and setPrinting(true), so two quick presses can't both get
    // through.
    if (m_printing)
        co_return;
    QPointer<AppContext> ctx = &this->ctx();
    QList<LabelPrintItem> items;
    int sum = 0;
    for (const LabelRow &row : m_rows.items()) {
        if (!row.selected || row.count() <= 0)
            continue;
        items.append(LabelPrintItem{row.barcode, row.count(), row.name, row.price});
        sum += row.count();
    }
    if (items.isEmpty()) {
        ctx->get<Snackbar>().show(QStringLiteral("Chop etish uchun mahsulot tanlang"));
        co_return;
    }
    // Each row gives at most 999 labels, so the limit matters from the sixth row on: five full
    // rows make 4995 and pass, six make 5994 and are refused whole.
    if (sum > kMaxLabelsPerJob) {
        // A typo such as 100000 must not tie the printer and the app up.
        ctx->get<Snackbar>().show(
            QStringLiteral("Bir martada ko'pi bilan %1 ta yorliq chop etiladi").arg(kMaxLabelsPerJob));
        co_return;
    }
    setPrinting(true);
    // A copy, so that settings changed while the job waits don't alter it halfway.
    const AppSettings s = settingsOf(*ctx);
    // What the settings and the point are at this moment, for both routes.
    const LabelOptions options{s.labelShowPrice,    ctx->get<PosSessionController>().session().pointName(),
                               s.labelNameScale,    s.labelPriceScale,
                               s.labelBarcodeScale, s.labelWidthMm,
                               s.labelHeightMm,     s.labelOffsetXmm,
                               s.labelOffsetYmm};

    QString message;
    if (central) {
        LabelPrintJob job;
        for (const auto &i : items)
            job.items.append(LabelJobItem{i.name, i.barcode, i.price, i.count});
        job.layout = LabelJobLayout{options.barcodeScale, options.heightMm,  options.nameScale,
                                    options.offsetXmm,    options.offsetYmm, options.priceScale,
                                    options.widthMm,      options.showPrice, options.storeName};
        // The same labels sent again after a lost answer print once.
        const ActionKey key = m_printKey.keyFor(job);
        const WriteResult result = co_await ProductEndpoints::of(*ctx).enqueueLabelPrint(job, key);
        if (!alive)
            co_return;
        // m_printKey is a member, so it is settled only after the alive check.
        m_printKey.settle(result);
        message = result.ok ? QStringLiteral("Markaziy printerga yuborildi")
                            : result.error.value_or(QStringLiteral("Yuborilmadi"));
    } else {
        const std::optional<QString> url =
            s.labelPrinterUrl.isEmpty() ? std::nullopt : std::optional<QString>(s.labelPrinterUrl);
        // A local print that succeeds leaves the message empty and shows no snackbar; only a
        // failure sets it.
        try {
            co_await print::printLabels(*ctx, items, s.labelPrinterName, url, options);
        } catch (const std::exception &) {
            message = QString::fromUtf8(print::kNotPrintedText);
        }
    }
    if (!alive)
        co_return;
    setPrinting(false);
    if (!message.isEmpty() && ctx)
        ctx->get<Snackbar>().show(message);
}
