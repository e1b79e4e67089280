/*
 * Keeps the app's settings in one AppSettings record, loaded from the SecureStore and written back
 * by the setters. The table kFields ties each store key to a member and drives load(), which the
 * constructor starts. A setter gives store() the entries to write and a function that changes the
 * record; the record changes and the signals go out only after all the writes succeed. Both
 * coroutines can outlive the controller, so they check a QPointer after each wait. m_published
 * counts the setters' publications, so load() can tell when one overtook it.
 */
#include "core/settings.h"

#include "core/app_context.h"
#include "core/secure_store.h"

#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

// How a text setting reads when it is missing or empty.
enum class Missing {
    Default,        // missing: the default; a stored empty text stays empty
    DefaultIfEmpty, // missing or empty: the default
    // Uses the darkMode value read earlier in the same pass, so darkMode must stand before theme
    // in kFields.
    FromDarkMode,   // missing or empty: "dark" when the darkMode flag is set, else "light"
};

struct Field
{
    // Must be the same key the setter writes, or the saved value is not found at the next start.
    const char *key;
    // The member's type chooses the store operation: bool reads a flag, QString and double read a
    // text. Changing it also changes the key's prefix in the store.
    std::variant<bool AppSettings::*, QString AppSettings::*, double AppSettings::*> member;
    // Only consulted for text members.
    Missing missing = Missing::Default;
};

// In the order they are read, which is the field order. Numbers that are
// missing or not numbers read as their default.
const Field kFields[] = {
    {"autoPrint", &AppSettings::autoPrint},
    {"gridDefault", &AppSettings::gridDefault},
    {"darkMode", &AppSettings::darkMode},
    {"theme", &AppSettings::theme, Missing::FromDarkMode},
    {"logoPath", &AppSettings::logoPath},
    {"defaultWarehouseId", &AppSettings::defaultWarehouseId},
    {"defaultWarehouseName", &AppSettings::defaultWarehouseName},
    {"callRingtone", &AppSettings::callRingtone},
    {"receiptFormat", &AppSettings::receiptFormat, Missing::DefaultIfEmpty},
    {"printerUrl", &AppSettings::printerUrl},
    {"printerName", &AppSettings::printerName},
    {"printTarget", &AppSettings::printTarget, Missing::DefaultIfEmpty},
    {"printServer", &AppSettings::printServer},
    {"labelPrinterUrl", &AppSettings::labelPrinterUrl},
    {"labelPrinterName", &AppSettings::labelPrinterName},
    {"labelWidthMm", &AppSettings::labelWidthMm},
    {"labelHeightMm", &AppSettings::labelHeightMm},
    {"labelOffsetXmm", &AppSettings::labelOffsetXmm},
    {"labelOffsetYmm", &AppSettings::labelOffsetYmm},
    {"labelShowPrice", &AppSettings::labelShowPrice},
    {"labelNameScale", &AppSettings::labelNameScale},
    {"labelPriceScale", &AppSettings::labelPriceScale},
    {"labelBarcodeScale", &AppSettings::labelBarcodeScale},
};

// Decimal text of a number setting: shortest round-trip form, whole numbers
// with one decimal ("58.0").
QString numberText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 58 becomes "58.0", while "0.5" and "1e+20" stay as they are; infinity and NaN get no suffix.
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

// Any decimal number text, signed or not, with or without fraction or
// exponent, blanks around it ignored.
std::optional<double> parseNumber(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A well-formed number can still overflow: "1e999" gives nullopt.
    return ok ? std::optional<double>(v) : std::nullopt;
}

double clampScale(double v)
{
    // 0.2 becomes 0.5 and 4 becomes 3.
    return std::clamp(v, 0.5, 3.0);
}

} // namespace

// One store entry for store() to write; number settings go in as the text from numberText().
struct SettingsController::Write
{
    QString key;
    std::variant<QString, bool> value; // a text or a flag
};

SettingsController::SettingsController(AppContext &ctx)
    : m_ctx(ctx)
{
    // Not awaited: the task runs on by itself if it has to wait for the store, and changed() tells
    // when the values arrive.
    load();
}

SettingsController *SettingsController::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ctx = AppContext::fromEngine(engine);
    if (!ctx)
        return nullptr;
    auto *settings = &ctx->get<SettingsController>();
    // Without this the QML engine would treat the singleton as its own and delete it, though C++
    // reaches the same object through AppContext.
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

QCoro::Task<> SettingsController::load()
{
    // Turns null when the controller is destroyed during a wait; members may be touched after a
    // co_await only once this is checked.
    QPointer<SettingsController> self(this);
    const AppSettings defaults;
    // A failed read abandons the whole pass. The values gathered in s are dropped, so a
    // half-loaded record is never published.
    try {
        for (;;) {
            // Taken before the first read, so a setter that publishes at any point of the pass is
            // noticed.
            const quint64 seen = m_published;
            AppSettings s;
            for (const Field &f : kFields) {
                SecureStore &store = m_ctx.secureStore();
                const QString key = QLatin1String(f.key);
                if (auto *flag = std::get_if<bool AppSettings::*>(&f.member)) {
                    const bool on = co_await store.readFlag(key);
                    if (!self)
                        co_return;
                    // flag points to the member pointer inside the variant: one star fetches it,
                    // the other applies it to s.
                    s.**flag = on;
                } else if (auto *number = std::get_if<double AppSettings::*>(&f.member)) {
                    const QString stored = co_await store.readString(key);
                    if (!self)
                        co_return;
                    // An absent number reads as empty text, which parseNumber() refuses, so it
                    // takes the default like any malformed text.
                    s.**number = parseNumber(stored).value_or(defaults.**number);
                } else {
                    auto text = std::get<QString AppSettings::*>(f.member);
                    const QString def = f.missing == Missing::FromDarkMode
                                            ? (s.darkMode ? QStringLiteral("dark") : QStringLiteral("light"))
                                            : defaults.*text;
                    const QString stored = co_await store.readString(key, def);
                    if (!self)
                        co_return;
                    // readString() has already replaced a missing value by def; this settles the
                    // stored empty one. An empty receiptFormat becomes its default, an empty
                    // logoPath stays empty.
                    s.*text = stored.isEmpty() && f.missing != Missing::Default ? def : stored;
                }
            }
            // A setter published while this read: read again, so that what it
            // wrote is not replaced by a value read before the write.
            if (m_published == seen) {
                // Does not raise m_published, which counts only changes made by setters.
                publish(s);
                co_return;
            }
        }
    } catch (const SecureStoreError &) {
        // The defaults stay in force until the next start.
    }
}

void SettingsController::publish(const AppSettings &next)
{
    // Compared before m_value is overwritten. The record is replaced before either signal, so
    // listeners read the new values.
    const bool themeMoved = next.theme != m_value.theme;
    m_value = next;
    Q_EMIT changed();
    if (themeMoved)
        Q_EMIT themeChanged();
}

// The parameters are taken by value, so they live in the coroutine while it waits. If a write
// throws, the record stays unchanged and the caller gets the error, but entries written before it
// remain in the store.
QCoro::Task<> SettingsController::store(QList<Write> writes, std::function<void(AppSettings &)> change)
{
    QPointer<SettingsController> self(this);
    for (const Write &w : writes) {
        SecureStore &store = m_ctx.secureStore();
        if (const bool *on = std::get_if<bool>(&w.value))
            co_await store.writeFlag(w.key, *on);
        else
            co_await store.writeString(w.key, std::get<QString>(w.value));
        if (!self)
            co_return;
    }
    // Applied to the record current now, so two setters running at once both
    // keep their change.
    AppSettings next = m_value;
    change(next);
    // If load() saw 0 and this makes it 1, load() discards its pass and reads everything again.
    ++m_published;
    publish(next);
}

// Like the other setters, this is no coroutine itself but hands on the task of store(). The bool
// value makes the entry a flag.
QCoro::Task<> SettingsController::setAutoPrint(bool on)
{
    return store({{"autoPrint", on}}, [on](AppSettings &s) { s.autoPrint = on; });
}

QCoro::Task<> SettingsController::setGridDefault(bool on)
{
    return store({{"gridDefault", on}}, [on](AppSettings &s) { s.gridDefault = on; });
}

QCoro::Task<> SettingsController::setTheme(QString theme)
{
    // Keeps the flag in step with the theme: any theme but "dark" turns it off.
    const bool dark = theme == QLatin1String("dark");
    return store({{"theme", theme}, {"darkMode", dark}}, [theme, dark](AppSettings &s) {
        s.theme = theme;
        s.darkMode = dark;
    });
}

QCoro::Task<> SettingsController::setLogoPath(QString path)
{
    return store({{"logoPath", path}}, [path](AppSettings &s) { s.logoPath = path; });
}

QCoro::Task<> SettingsController::setDefaultWarehouse(QString id, QString name)
{
    // Both entries are written before the single publication, so listeners never see the new id
    // with the old name.
    return store({{"defaultWarehouseId", id}, {"defaultWarehouseName", name}}, [id, name](AppSettings &s) {
        s.defaultWarehouseId = id;
        s.defaultWarehouseName = name;
    });
}

QCoro::Task<> SettingsController::setCallRingtone(QString id)
{
    return store({{"callRingtone", id}}, [id](AppSettings &s) { s.callRingtone = id; });
}

QCoro::Task<> SettingsController::setReceiptFormat(QString format)
{
    return store({{"receiptFormat", format}}, [format](AppSettings &s) { s.receiptFormat = format; });
}

QCoro::Task<> SettingsController::setPrinter(QString url, QString name)
{
    return store({{"printerUrl", url}, {"printerName", name}}, [url, name](AppSettings &s) {
        s.printerUrl = url;
        s.printerName = name;
    });
}

QCoro::Task<> SettingsController::clearPrinter()
{
    // Stores empty texts instead of removing the keys; load() keeps them empty, since these fields
    // use Missing::Default.
    return setPrinter(QString(), QString());
}

QCoro::Task<> SettingsController::setPrintTarget(QString target)
{
    return store({{"printTarget", target}}, [target](AppSettings &s) { s.printTarget = target; });
}

QCoro::Task<> SettingsController::setPrintServer(bool on)
{
    return store({{"printServer", on}}, [on](AppSettings &s) { s.printServer = on; });
}

QCoro::Task<> SettingsController::setLabelPrinter(QString url, QString name)
{
    return store({{"labelPrinterUrl", url}, {"labelPrinterName", name}}, [url, name](AppSettings &s) {
        s.labelPrinterUrl = url;
        s.labelPrinterName = name;
    });
}

QCoro::Task<> SettingsController::clearLabelPrinter()
{
    return setLabelPrinter(QString(), QString());
}

QCoro::Task<> SettingsController::setLabelSize(double widthMm, double heightMm)
{
    // 58 by 40 is stored as "58.0" and "40.0". The shortest round-trip text reads back as exactly
    // the same double.
    return store({{"labelWidthMm", numberText(widthMm)}, {"labelHeightMm", numberText(heightMm)}},
                 [widthMm, heightMm](AppSettings &s) {
                     s.labelWidthMm = widthMm;
                     s.labelHeightMm = heightMm;
                 });
}

QCoro::Task<> SettingsController::setLabelOffset(double xMm, double yMm)
{
    // Offsets may be negative: -1.5 is stored as "-1.5", and parseNumber() accepts the sign.
    return store({{"labelOffsetXmm", numberText(xMm)}, {"labelOffsetYmm", numberText(yMm)}},
                 [xMm, yMm](AppSettings &s) {
                     s.labelOffsetXmm = xMm;
                     s.labelOffsetYmm = yMm;
                 });
}

QCoro::Task<> SettingsController::setLabelShowPrice(bool on)
{
    return store({{"labelShowPrice", on}}, [on](AppSettings &s) { s.labelShowPrice = on; });
}

QCoro::Task<> SettingsController::setLabelScales(std::optional<double> name, std::optional<double> price,
                                                 std::optional<double> barcode)
{
    // An omitted scale keeps its current value, yet all three are written each time. Clamping
    // comes before both the write and the change, so store and record agree: a name scale of 4 is
    // stored as "3.0" and published as 3.
    const double n = clampScale(name.value_or(m_value.labelNameScale));
    const double p = clampScale(price.value_or(m_value.labelPriceScale));
    const double b = clampScale(barcode.value_or(m_value.labelBarcodeScale));
    return store({{"labelNameScale", numberText(n)},
                  {"labelPriceScale", numberText(p)},
                  {"labelBarcodeScale", numberText(b)}},
                 [n, p, b](AppSettings &s) {
                     s.labelNameScale = n;
                     s.labelPriceScale = p;
                     s.labelBarcodeScale = b;
                 });
}
