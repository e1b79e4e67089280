/*
 * Carries out the taps of the settings page and hands the new values to the controllers. Plain
 * switches call the controller at once; the methods ending in Task may first wait for a dialog, a
 * picker or a server read. The page or the context can go away during such a wait, so these
 * methods take alive() and a QPointer before it and test both before they write what came back.
 * Writes to SettingsController go through quietly, which swallows a failure. The static helpers
 * turn stored codes, sizes and paths into what the page shows.
 */
#include "features/settings/settings_screen_state.h"

#include "backoffice/warehouse_endpoints.h"
#include "catalogue/document_header.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "device/ringtones.h"
#include "platform/image_picker.h"
#include "session/app_lock_controller.h"
#include "ui/kit_dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace {
// One choice of a setting: the code passed to the controller and the label shown for it. In a
// table that fills a picker the row order matters, since the picked index is looked up in the same
// table.
struct Option
{
    const char *code;
    const char *label;
};

constexpr std::array kReceiptFormats{
    Option{"58", "58 mm — kichik termal chek"},
    Option{"80", "80 mm — termal chek"},
    Option{"a4", "A4 — oddiy varaq"},
};
constexpr std::array kPrintTargets{
    Option{"local", "Shu qurilma printeri"},
    Option{"server", "Markaziy printer (server)"},
};
constexpr std::array kThemes{
    Option{"light", "Oq"},
    Option{"dark", "Qora"},
    Option{"system", "Sistema"},
    Option{"logo", "Logotipli"},
};

// Exact, case-sensitive search; a code that no row has gives the fallback. Labels are read as
// UTF-8 because some hold characters such as "—".
template <std::size_t N>
QString labelOf(const std::array<Option, N> &table, const QString &code, const char *fallback)
{
    for (const Option &o : table)
        if (code == QLatin1String(o.code))
            return QString::fromUtf8(o.label);
    return QString::fromUtf8(fallback);
}

template <std::size_t N> QStringList labelsOf(const std::array<Option, N> &table)
{
    QStringList out;
    for (const Option &o : table)
        out << QString::fromUtf8(o.label);
    return out;
}

// A decimal with "." only; a comma, blanks inside or letters do not read.
std::optional<double> decimalOf(const QString &text)
{
    // Takes "58", "58.", ".5" and "-3", but not "58,5", "5 8" or "1e3"; labelSizeOf puts its
    // default where this gives nothing.
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

constexpr auto kLogoFile = "store_logo.png";
constexpr int kLogoQuality = 85;
constexpr int kLogoMaxWidth = 1000;
} // namespace

QString SettingsScreenState::receiptFormatLabel(const QString &code)
{
    // The fallback repeats the "80" label, so an unknown code reads as that format; a change to
    // the table's text has to be made here too.
    return labelOf(kReceiptFormats, code, "80 mm — termal chek");
}

QString SettingsScreenState::printTargetLabel(const QString &code)
{
    return labelOf(kPrintTargets, code, "Shu qurilma printeri");
}

QString SettingsScreenState::themeLabel(const QString &code)
{
    return labelOf(kThemes, code, "Oq");
}

QString SettingsScreenState::ringtoneLabel(const QString &id)
{
    return ringtoneById(id).label;
}

QString SettingsScreenState::labelSizeText(double widthMm, double heightMm)
{
    const auto whole = [](double v) {
        // Cuts toward zero, so 58.9 shows as 58. NaN and infinity are caught first, as converting
        // them to qint64 is undefined.
        return std::isfinite(v) ? QString::number(qint64(std::trunc(v))) : QStringLiteral("0");
    };
    return whole(widthMm) + QStringLiteral(" x ") + whole(heightMm) + QStringLiteral(" mm");
}

bool SettingsScreenState::isAdmin(const QString &role)
{
    return role == QLatin1String("OWNER") || role == QLatin1String("ADMIN");
}

QUrl SettingsScreenState::logoUrl(const QString &path)
{
    if (path.isEmpty())
        return {};
    // A new pick keeps the file name; the time in the address makes the
    // image load the new picture.
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("v=") + QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch()));
    return url;
}

std::pair<double, double> SettingsScreenState::labelSizeOf(const QString &width, const QString &height)
{
    const auto side = [](const QString &text, double fallback) {
        const std::optional<double> v = decimalOf(text);
        // Each side falls back by itself: "62.5" with "0" gives 62.5 by 40. decimalOf lets a sign
        // through, so negatives are turned away here, and isfinite refuses a number too long for a
        // double.
        return v && *v > 0 && std::isfinite(*v) ? *v : fallback;
    };
    return {side(width, kDefaultLabelWidthMm), side(height, kDefaultLabelHeightMm)};
}

// Awaiting rethrows what the write threw, and it ends here. A QCoro task starts at once and runs
// on when its Task object is dropped, so the switches need not await this; being static, it
// touches nothing of the page meanwhile.
QCoro::Task<> SettingsScreenState::quietly(QCoro::Task<> write)
{
    try {
        co_await std::move(write);
    } catch (const std::exception &) {
        // The controller published nothing, so the page keeps the old value.
    }
}

void SettingsScreenState::setAutoPrint(bool on)
{
    quietly(ctx().get<SettingsController>().setAutoPrint(on));
}

void SettingsScreenState::setPrintServer(bool on)
{
    quietly(ctx().get<SettingsController>().setPrintServer(on));
}

void SettingsScreenState::setGridDefault(bool on)
{
    quietly(ctx().get<SettingsController>().setGridDefault(on));
}

void SettingsScreenState::setTheme(const QString &code)
{
    quietly(ctx().get<SettingsController>().setTheme(code));
}

void SettingsScreenState::setPrinter(const QString &url, const QString &name)
{
    // An empty url is ignored and does not clear the printer; clearPrinter does that. The label
    // printer follows the same rule.
    if (!url.isEmpty())
        quietly(ctx().get<SettingsController>().setPrinter(url, name));
}

void SettingsScreenState::clearPrinter()
{
    quietly(ctx().get<SettingsController>().clearPrinter());
}

void SettingsScreenState::setLabelPrinter(const QString &url, const QString &name)
{
    if (!url.isEmpty())
        quietly(ctx().get<SettingsController>().setLabelPrinter(url, name));
}

void SettingsScreenState::clearLabelPrinter()
{
    quietly(ctx().get<SettingsController>().clearLabelPrinter());
}

void SettingsScreenState::clearLogo()
{
    // An empty path stands for no logo: logoUrl answers it with an empty address.
    quietly(ctx().get<SettingsController>().setLogoPath(QString()));
}

QCoro::Task<> SettingsScreenState::chooseReceiptFormatTask()
{
    const auto alive = this->alive();
    // A QPointer turns null when the context is destroyed, where a plain reference would dangle
    // after the wait.
    QPointer<AppContext> ctx = &this->ctx();
    const QString title = QStringLiteral("Chek qog'oz formati");
    const QStringList options = labelsOf(kReceiptFormats);
    const std::optional<int> picked = co_await ctx->get<KitDialogs>().choose(title, options);
    // The answer is an index into options, which are in table order: of the three formats 0 to 2
    // are taken, and 2 gives "a4". No answer, or one outside the table, changes nothing.
    if (!alive || !ctx || !picked || *picked < 0 || *picked >= int(kReceiptFormats.size()))
        co_return;
    const QString code = QString::fromLatin1(kReceiptFormats[std::size_t(*picked)].code);
    QCoro::Task<> write = quietly(ctx->get<SettingsController>().setReceiptFormat(code));
    co_await std::move(write);
}

QCoro::Task<> SettingsScreenState::choosePrintTargetTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const QString title = QStringLiteral("Chek qayerdan chiqadi");
    const QStringList options = labelsOf(kPrintTargets);
    const std::optional<int> picked = co_await ctx->get<KitDialogs>().choose(title, options);
    if (!alive || !ctx || !picked || *picked < 0 || *picked >= int(kPrintTargets.size()))
        co_return;
    const QString code = QString::fromLatin1(kPrintTargets[std::size_t(*picked)].code);
    QCoro::Task<> write = quietly(ctx->get<SettingsController>().setPrintTarget(code));
    co_await std::move(write);
}

QCoro::Task<> SettingsScreenState::editLabelSizeTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    // Used only before the dialog opens, so nothing relies on this reference across the wait.
    const AppSettings &s = ctx->get<SettingsController>().value();
    const auto whole = [](double v) {
        // Unlike in labelSizeText, a size that is not finite gives an empty text here, not 0.
        return std::isfinite(v) ? QString::number(qint64(std::trunc(v))) : QString();
    };
    const QVariantMap shown{{QStringLiteral("widthText"), whole(s.labelWidthMm)},
                            {QStringLiteral("heightText"), whole(s.labelHeightMm)}};
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(Routes::LabelSizeDialog, shown, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return;
    const QVariantMap &typed = *answer;
    // The dialog is given widthText and heightText but answers under width and height. A missing
    // key reads as empty text and so becomes the default of its side.
    const auto [width, height] = labelSizeOf(typed.value(QStringLiteral("width")).toString(),
                                             typed.value(QStringLiteral("height")).toString());
    QCoro::Task<> write = quietly(ctx->get<SettingsController>().setLabelSize(width, height));
    co_await std::move(write);
}

QCoro::Task<> SettingsScreenState::pickLogoTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const std::optional<ImagePicker::Picked> picked =
        co_await ctx->get<ImagePicker>().pick(ImagePicker::Gallery, kLogoQuality, kLogoMaxWidth);
    if (!alive || !ctx || !picked || picked->unreadable())
        co_return;
    const QString folder = ctx->options().dataDir;
    // The picker's own path is the fallback: it is stored when there is no data folder, when the
    // folder cannot be made or when the copy does not succeed.
    QString stored = picked->path;
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        const QString target = QDir(folder).filePath(QString::fromLatin1(kLogoFile));
        // Replaces an earlier logo; QFile::copy does not overwrite.
        if ((!QFile::exists(target) || QFile::remove(target)) && QFile::copy(picked->path, target))
            stored = target;
    }
    QCoro::Task<> write = quietly(ctx->get<SettingsController>().setLogoPath(stored));
    co_await std::move(write);
}

QCoro::Task<> SettingsScreenState::chooseRingtoneTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const QVariantMap current{
        {QStringLiteral("current"), ctx->get<SettingsController>().value().callRingtone}};
    const std::optional<QString> answer =
        co_await open<QString>(Routes::RingtoneDialog, current, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return;
    const QString id = *answer;
    QCoro::Task<> write = quietly(ctx->get<SettingsController>().setCallRingtone(id));
    co_await std::move(write);
}

void SettingsScreenState::setWarehouseRead(bool reading, const QString &error)
{
    // Both properties share one signal, so it is sent only when the flag or the text really
    // changes.
    if (reading == m_readingWarehouses && error == m_warehouseError)
        return;
    m_readingWarehouses = reading;
    m_warehouseError = error;
    Q_EMIT warehousesChanged();
}

QCoro::Task<> SettingsScreenState::chooseWarehouseTask()
{
    // One read at a time: a second tap meanwhile would open a second picker.
    if (m_readingWarehouses)
        co_return;
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    // The old error text stays while reading; the outcome below replaces or clears it.
    setWarehouseRead(true, m_warehouseError);
    const std::optional<QList<WarehouseRef>> read = co_await WarehouseEndpoints::of(*ctx).readWarehouses();
    if (!alive || !ctx)
        co_return;
    // A list that could not be read is no list of none: the page says so
    // with "Qayta urinish" instead of offering only the point's own.
    setWarehouseRead(false, read ? QString() : docread::kWarehouses);
    if (!read)
        co_return;
    const QList<WarehouseRef> &warehouses = *read;
    QStringList options{QStringLiteral("Joriy nuqta ombori (standart)")};
    for (const WarehouseRef &w : warehouses)
        options << w.name;
    const QString title = QStringLiteral("Standart ombor");
    const std::optional<int> picked = co_await ctx->get<KitDialogs>().choose(title, options);
    // The options hold one row more than the warehouses, so an index equal to size() is valid:
    // with three warehouses, 3 gives warehouses.at(2).
    if (!alive || !ctx || !picked || *picked < 0 || *picked > warehouses.size())
        co_return;
    // The first option is the empty pair: the current point's warehouse.
    const WarehouseRef w = *picked == 0 ? WarehouseRef{} : warehouses.at(*picked - 1);
    QCoro::Task<> write = quietly(ctx->get<SettingsController>().setDefaultWarehouse(w.id, w.name));
    co_await std::move(write);
}

QCoro::Task<std::optional<QString>> SettingsScreenState::askPin()
{
    const std::optional<QString> answer = co_await open<QString>(Routes::SetPinDialog, {}, Navigator::Dialog);
    if (!answer)
        co_return std::nullopt;
    const QString pin = answer->trimmed();
    // A PIN too short after trimming counts as no answer, so the callers treat it like a cancelled
    // dialog.
    if (pin.size() < AppLockController::kMinPin)
        co_return std::nullopt;
    co_return pin;
}

QCoro::Task<> SettingsScreenState::setLockTask(bool on)
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    if (!ctx)
        co_return;
    // Turning the lock off needs no PIN from the dialog, so this branch ends before askPin.
    if (!on) {
        try {
            QCoro::Task<bool> off = ctx->get<AppLockController>().setEnabled(false);
            co_await std::move(off);
        } catch (const std::exception &) {
        }
        co_return;
    }
    const std::optional<QString> pin = co_await askPin();
    if (!alive || !ctx || !pin)
        co_return;
    try {
        // This on is the pending write and hides the bool parameter of the same name.
        QCoro::Task<bool> on = ctx->get<AppLockController>().setEnabled(true, *pin);
        co_await std::move(on);
    } catch (const std::exception &) {
    }
}

// A new PIN goes in through the same setEnabled(true, pin) call that turns the lock on.
QCoro::Task<> SettingsScreenState::changePinTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    if (!ctx)
        co_return;
    const std::optional<QString> pin = co_await askPin();
    if (!alive || !ctx || !pin)
        co_return;
    // Stays false when the call throws or answers false, so the message below needs a true answer
    // from the controller.
    bool stored = false;
    try {
        QCoro::Task<bool> on = ctx->get<AppLockController>().setEnabled(true, *pin);
        stored = co_await std::move(on);
    } catch (const std::exception &) {
    }
    // The write was another wait, so alive and ctx are tested again before the message.
    if (alive && ctx && stored)
        ctx->get<Snackbar>().show(QStringLiteral("PIN yangilandi"));
}
