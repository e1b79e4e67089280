/*
 * Shows the receivings with search, filters and sorting, and leads from them to the editor, label
 * printing and invoice scanning. load() requests the receivings for the search text and keeps them
 * in m_all; show() filters and sorts m_all into the visible rows without a request. A changed
 * supplier, payment filter or order therefore needs only show(), while typed search text goes
 * through the debounce to load(). Tasks that wait on a request or another screen check that this
 * one is still alive before going on.
 */
#include "features/receiving/receiving_list_screen_state.h"

#include "backoffice/receiving_endpoints.h"
#include "backoffice/reply.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_context.h"
#include "core/routes.h"
#include "platform/image_picker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QUrl moduleFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Receiving/") + QLatin1String(name));
}

// Digits grouped by three from the right with blanks, the sign in front.
QString grouped(qint64 whole)
{
    // The caller limits amounts to 1e15 either way, so negating the value cannot overflow.
    const bool negative = whole < 0;
    QString digits = QString::number(negative ? -whole : whole);
    // Works from the right so that an inserted blank never shifts the places still to come:
    // 1234567 gets one at 4, then one at 1, and becomes "1 234 567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return negative ? u'-' + digits : digits;
}

// Halves away from zero.
double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

bool foreignRow(const ReceivingBrief &r)
{
    // A rate of 0 is excluded because rowAmount() divides by it. Such a row is shown undivided in
    // so'm, like one with rate 1 or without a currency.
    return !r.currency.isEmpty() && r.rate != 1 && r.rate != 0;
}

// The earliest instant for a row without a readable date.
qint64 dateKey(const ReceivingBrief &r)
{
    // Rows without a date thus end up last when the newest come first, and first in ascending
    // order.
    if (!r.date)
        return std::numeric_limits<qint64>::min();
    const QDateTime t = QDateTime::fromString(*r.date, Qt::ISODateWithMs);
    return t.isValid() ? t.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}
} // namespace

QString receivinglist::payStatus(double total, double paid)
{
    // For a total of 100, paying 100 or more is PAID, 40 is PARTIAL and 0 is UNPAID. A total of 0
    // is never PAID.
    if (paid >= total && total > 0)
        return QStringLiteral("PAID");
    if (paid <= 0)
        return QStringLiteral("UNPAID");
    return QStringLiteral("PARTIAL");
}

QString receivinglist::payLabel(const QString &status)
{
    if (status == u"PAID")
        return QStringLiteral("To'langan");
    if (status == u"PARTIAL")
        return QStringLiteral("Qisman");
    return QStringLiteral("To'lanmagan");
}

QString receivinglist::amountText(double amount, bool foreign)
{
    // Anything not finite or beyond 1e15 is shown as 0, which also keeps the conversions to qint64
    // below within range.
    if (!std::isfinite(amount) || std::abs(amount) > 1e15)
        amount = 0;
    // So'm amounts lose their fraction by rounding, while a foreign amount takes this way only if
    // it is whole: 1500.0 becomes "1 500", without ".00".
    if (!foreign || amount == std::trunc(amount))
        return grouped(qint64(roundTo(amount, 0)));
    // Counts in whole hundredths without the sign, so the two parts cannot disagree after
    // rounding: -1234.5 gives 123450, split into "1 234" and "50", and the sign is put back for
    // "-1 234.50". An amount of -0.004 rounds to 0 hundredths and stays "0.00" without a sign.
    const double cents = roundTo(std::abs(amount), 2) * 100;
    const qint64 all = qint64(std::llround(cents));
    const QString whole = grouped(all / 100);
    const QString text = whole + u'.' + QStringLiteral("%1").arg(all % 100, 2, 10, QLatin1Char('0'));
    return amount < 0 && all != 0 ? u'-' + text : text;
}

QString receivinglist::rowAmount(const ReceivingBrief &r)
{
    // The total is divided by the rate to get the foreign amount: 1250000 at a rate of 12500 in
    // "USD" reads "100 USD".
    if (foreignRow(r))
        return amountText(r.total / r.rate, true) + u' ' + r.currency;
    return amountText(r.total, false) + QStringLiteral(" so'm");
}

QString receivinglist::dateText(const std::optional<QString> &iso)
{
    if (!iso)
        return {};
    const QDateTime t = QDateTime::fromString(*iso, Qt::ISODateWithMs);
    if (!t.isValid())
        return {};
    // The instant is shown in the device's own time zone, whatever offset the stamp carries.
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QList<LabelSourceItem> receivinglist::labelRows(const GoodsDocument &receiving)
{
    QList<LabelSourceItem> rows;
    for (const GoodsDocumentLine &item : receiving.items) {
        LabelSourceItem row;
        row.name = item.name.value_or(QStringLiteral("—"));
        row.productId = item.productId;
        // Rounds to the nearest whole label, so 2.5 gives 3 and 0.4 gives 0. The range test below
        // also turns NaN into 0 and keeps huge values out of the int conversion.
        const double rounded = std::round(item.quantity);
        // A count no page could print is no count.
        row.quantity = rounded > 0 && rounded < 1e9 ? int(rounded) : 0;
        rows.append(row);
    }
    return rows;
}

ReceivingListRow ReceivingListRow::of(const ReceivingBrief &r)
{
    ReceivingListRow row;
    row.id = r.id;
    row.number = r.number;
    row.title = r.counterpartyName.isEmpty() ? QStringLiteral("—") : r.counterpartyName;
    QString subtitle = receivinglist::dateText(r.date);
    if (!r.warehouseName.isEmpty())
        subtitle += QStringLiteral(" · ") + r.warehouseName;
    subtitle += QStringLiteral(" · ") + QString::number(r.itemCount) + QStringLiteral(" ta");
    row.subtitle = subtitle;
    row.legalEntity = r.legalEntityName;
    row.amountText = receivinglist::rowAmount(r);
    // Compares the total and the paid sum as they were read, not the amount converted for display.
    row.payStatus = receivinglist::payStatus(r.total, r.paid);
    row.payLabel = receivinglist::payLabel(row.payStatus);
    return row;
}

// Both constructors hand the debounce the same call. The task load() returns is dropped, but it
// runs on by itself, which is why it checks `alive` after its wait.
ReceivingListScreenState::ReceivingListScreenState(QObject *parent)
    : ScreenState(parent)
    , m_debounce(kSearchMs, [this] { load(); })
{
}

ReceivingListScreenState::ReceivingListScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
    , m_debounce(kSearchMs, [this] { load(); })
{
}

ReceivingListScreenState::~ReceivingListScreenState()
{
    // Done here, while the members still exist, so a task resumed later finds the screen gone and
    // stops.
    endAlive();
}

QUrl ReceivingListScreenState::rowMenuUrl()
{
    return moduleFile("ReceivingRowMenu.qml");
}

QUrl ReceivingListScreenState::scanSheetUrl()
{
    return moduleFile("ScanSourceSheet.qml");
}

void ReceivingListScreenState::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // Announced before the debounced load, so the search text and canReset() are current while the
    // rows are still the old ones.
    Q_EMIT changed();
    m_debounce.call();
}

void ReceivingListScreenState::setSupplier(const QString &name)
{
    // An empty name means no supplier filter; any other must equal the counterparty's name exactly
    // to match in show().
    if (name == m_supplier)
        return;
    m_supplier = name;
    show();
}

void ReceivingListScreenState::setPayFilter(const QString &filter)
{
    const QString value = filter.isEmpty() ? QStringLiteral("ALL") : filter;
    if (value == m_payFilter)
        return;
    m_payFilter = value;
    show();
}

void ReceivingListScreenState::setSortField(const QString &field)
{
    // Any unknown field falls back to the date, so show() has only three cases to deal with.
    const QString value = field == u"number" || field == u"total" ? field : QStringLiteral("date");
    if (value == m_sortField)
        return;
    m_sortField = value;
    show();
}

void ReceivingListScreenState::setAscending(bool on)
{
    if (on == m_ascending)
        return;
    m_ascending = on;
    show();
}

QStringList ReceivingListScreenState::supplierChoices() const
{
    QStringList names;
    // Names come from all receivings read, not from the filtered rows, so choosing one supplier
    // does not remove the others from the choice.
    for (const ReceivingBrief &r : m_all)
        if (!r.counterpartyName.isEmpty())
            names << r.counterpartyName;
    names.removeDuplicates();
    // By character code: upper case before lower case.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a < b; });
    // Added after sorting, so it stays first whatever the names are.
    names.prepend(kAllSuppliers);
    return names;
}

QString ReceivingListScreenState::countText() const
{
    return QString::number(m_rows.count()) + QStringLiteral(" ta");
}

bool ReceivingListScreenState::canReset() const
{
    // Tests the same five settings against the defaults that reset() restores; a new filter or
    // another default has to be entered in both.
    return !m_search.isEmpty() || !m_supplier.isEmpty() || m_payFilter != u"ALL" || m_sortField != u"date" ||
           m_ascending;
}

bool ReceivingListScreenState::hasCamera() const
{
    return ctx().get<ImagePicker>().hasCamera();
}

void ReceivingListScreenState::reset()
{
    m_search.clear();
    m_supplier.clear();
    m_payFilter = QStringLiteral("ALL");
    m_sortField = QStringLiteral("date");
    m_ascending = false;
    m_debounce.cancel();
    // The rows at hand are shown under the default filters right away, and the load then brings
    // those for the emptied search.
    show();
    load();
}

void ReceivingListScreenState::show()
{
    struct Kept
    {
        // Points into m_all, which must not change until the rows have been built at the end of
        // this method.
        const ReceivingBrief *row;
        double key;
        qint64 date;
    };
    QList<Kept> kept;
    for (const ReceivingBrief &r : m_all) {
        if (!m_supplier.isEmpty() && r.counterpartyName != m_supplier)
            continue;
        if (m_payFilter != u"ALL" && receivinglist::payStatus(r.total, r.paid) != m_payFilter)
            continue;
        const double key = m_sortField == u"number" ? r.numberValue : r.total;
        // NaN would break the strict ordering that the sort requires, so a key that is not finite
        // counts as 0.
        kept.append({&r, std::isfinite(key) ? key : 0.0, dateKey(r)});
    }
    const bool byDate = m_sortField == u"date";
    const bool up = m_ascending;
    // Descending order swaps the operands instead of negating the result: equal rows still compare
    // as equal, and the stable sort keeps them in the order they were read, in both directions.
    std::stable_sort(kept.begin(), kept.end(), [byDate, up](const Kept &a, const Kept &b) {
        if (byDate)
            return up ? a.date < b.date : b.date < a.date;
        return up ? a.key < b.key : b.key < a.key;
    });
    QList<ReceivingListRow> rows;
    rows.reserve(kept.size());
    for (const Kept &k : kept)
        rows.append(ReceivingListRow::of(*k.row));
    m_rows.replace(rows);
    // No rows during a load or after an error does not prove that there are none, so the empty
    // state is left alone then.
    if (!loading() && error().isEmpty())
        setEmpty(rows.isEmpty());
    Q_EMIT changed();
}

QCoro::Task<> ReceivingListScreenState::load()
{
    // Loads may overlap when the search changes quickly; the ticket lets a late answer to an
    // earlier one be recognised and ignored.
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    // A load asked for now makes a waiting search's load needless.
    m_debounce.cancel();
    setLoading(true);
    // Copied because the user may go on typing during the wait, and the answer must be recorded
    // under the text it was asked for.
    const QString search = m_search;
    const records::ListRead<ReceivingBrief> read =
        co_await ReceivingEndpoints::of(ctx()).loadReceivings(search);
    // Only the answer to the latest load fills the list.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (!read) {
        // Rows of another search must not pass for this one's; rows of the
        // same search stay on show and the snack bar says the refresh failed.
        if (search.trimmed() != m_shownSearch) {
            forgetShown();
            m_all.clear();
        }
        readFailed();
        show();
        co_return;
    }
    m_all = *read;
    m_shownSearch = search.trimmed();
    m_loadedOnce = true;
    // readDone() judges emptiness by everything read, show() by the rows left after filtering, so
    // show() comes second.
    readDone(m_all.isEmpty());
    show();
}

// Counts in the visible order, not that of m_all. A row out of range gives an empty id, on which
// the edit, label and menu tasks do nothing.
QString ReceivingListScreenState::idAt(int row) const
{
    return row >= 0 && row < m_rows.count() ? m_rows.at(row).id : QString();
}

QCoro::Task<> ReceivingListScreenState::openCreateTask()
{
    const auto alive = this->alive();
    const QVariantMap none;
    co_await open<QVariant>(Routes::Receiving, none);
    if (!alive)
        co_return;
    // Whatever the editor did.
    load();
}

QCoro::Task<> ReceivingListScreenState::openEditTask(QString id)
{
    if (id.isEmpty())
        co_return;
    const auto alive = this->alive();
    // A list row holds only a brief, so the whole document is read first and handed to the editor
    // as "initial". If the read fails, the editor does not open.
    const std::optional<GoodsDocument> doc = co_await ReceivingEndpoints::of(ctx()).loadReceiving(id);
    if (!alive)
        co_return;
    if (!doc) {
        snack(QStringLiteral("Kirim yuklanmadi"));
        co_return;
    }
    const QVariantMap args{{QStringLiteral("initial"), QVariant::fromValue(*doc)}};
    co_await open<QVariant>(Routes::Receiving, args);
    if (!alive)
        co_return;
    // Reloads once the editor is closed, without asking whether anything was saved.
    load();
}

QCoro::Task<> ReceivingListScreenState::openLabelsTask(QString id)
{
    if (id.isEmpty())
        co_return;
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    const std::optional<GoodsDocument> doc = co_await ReceivingEndpoints::of(ctx).loadReceiving(id);
    if (!alive)
        co_return;
    if (!doc) {
        snack(QStringLiteral("Kirim yuklanmadi"));
        co_return;
    }
    const QList<LabelSourceItem> rows = receivinglist::labelRows(*doc);
    if (rows.isEmpty()) {
        snack(QStringLiteral("Kirimda mahsulot yo'q"));
        co_return;
    }
    // Printing changes no receiving: the list stays as it is.
    co_await openLabelPrinting(ctx, rows);
}

QCoro::Task<> ReceivingListScreenState::rowMenuTask(QString id)
{
    if (id.isEmpty())
        co_return;
    const auto alive = this->alive();
    const QUrl menu = rowMenuUrl();
    const QVariantMap none;
    const std::optional<QString> choice = co_await open<QString>(menu, none, Navigator::Sheet);
    if (!alive || !choice)
        co_return;
    // Any other choice does nothing. The chosen task is awaited, so this one ends only after it
    // has finished.
    if (*choice == u"edit")
        co_await openEditTask(id);
    else if (*choice == u"label")
        co_await openLabelsTask(id);
}

QCoro::Task<> ReceivingListScreenState::scanTask()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    ImagePicker &picker = ctx.get<ImagePicker>();
    const QVariantMap sheet{{QStringLiteral("cameraAvailable"), picker.hasCamera()}};
    const QUrl sheetUrl = scanSheetUrl();
    const std::optional<QString> choice = co_await open<QString>(sheetUrl, sheet, Navigator::Sheet);
    if (!alive || !choice)
        co_return;
    // The camera gives at most one path, the gallery several. Unreadable pictures are left out,
    // and with no path remaining the scan page is not opened.
    QStringList paths;
    if (*choice == u"camera") {
        // No width limit: the invoice's small print must stay legible.
        const std::optional<ImagePicker::Picked> photo =
            co_await picker.pick(ImagePicker::Camera, kPhotoQuality, 0);
        if (photo && !photo->unreadable())
            paths << photo->path;
    } else if (*choice == u"gallery") {
        const QList<ImagePicker::Picked> pages = co_await picker.pickMany(kPhotoQuality, 0);
        for (const ImagePicker::Picked &p : pages)
            if (!p.unreadable())
                paths << p.path;
    }
    if (!alive || paths.isEmpty())
        co_return;
    const QVariantMap args{{QStringLiteral("imagePaths"), paths}};
    // The list is reloaded only if the scan page answers true, unlike after the editor, where it
    // is reloaded in any case.
    const bool created = co_await open<bool>(Routes::ScanReceiving, args);
    if (!alive || !created)
        co_return;
    load();
}
