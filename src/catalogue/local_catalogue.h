#pragma once

#include "ui/alive_guard.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

class AppContext;
struct WarehouseRef;

// The selected point's local catalogue as the stock pages read it, and the
// pages they open.
namespace localcat {

QUrl scannerScreen();
QUrl productCardScreen();
QUrl productPickerScreen();
QUrl stockScreen();

// Shown when the local database cannot be read, instead of a spinner that
// never ends.
inline constexpr const char *kReadFailed = "Mahalliy bazani o'qib bo'lmadi";

// The selected point's id, empty without one.
QString posSessionPointId(AppContext &ctx);

// The selected point's warehouse, empty without one.
QString pointWarehouse(AppContext &ctx);

// The warehouse a stock document starts on: the default of the settings
// when the list has it, else the point's own (also when the list lacks it:
// the server knows it), else the first listed; empty when none.
QString startWarehouse(AppContext &ctx, const QList<WarehouseRef> &listed);

// The point's rows; none when the database could not be read.
QCoro::Task<std::optional<QList<Product>>> load(AppContext &ctx, QString pointId);

// A page's load: the selected point's rows, empty without a point; none
// when the database could not be read, which the snack bar says while the
// page is still shown.
QCoro::Task<std::optional<QList<Product>>> loadSelected(AppContext &ctx, AliveGuard::Watch page);

// A page's search of the selected point's products: at most `max` hits for
// `text` (trimmed). None when there is no point, or when the database could
// not be read, which the snack bar says while the page is still shown.
QCoro::Task<std::optional<QList<Product>>> searchSelected(AppContext &ctx, QString text, int max,
                                                          AliveGuard::Watch page);

// The offer under a search to create the product it names, empty for a
// blank search.
QString createOffer(const QString &search);

// A page's scan: the barcode page, then the selected point's product with
// that barcode or article. None when there is no point, the user left the
// barcode page or nothing was found; the snack bar says which code was not
// found, or that the database could not be read, while the page is shown.
// `notFound` leads the code in the snack bar when nothing has it.
QCoro::Task<std::optional<Product>> scanProduct(AppContext &ctx, AliveGuard::Watch page,
                                                QString notFound = QStringLiteral("Topilmadi: "));

// Pushes the barcode page; the trimmed code, or none when the user left it.
QCoro::Task<std::optional<QString>> scanCode(AppContext &ctx);

// Opens the read-only card of a local row.
QCoro::Task<> openCard(AppContext &ctx, Product product);

// After a product was saved: the selected point's catalogue is synced (a
// failed sync leaves it as it was). The point's id, empty without one, when
// nothing is synced.
QCoro::Task<QString> syncPoint(AppContext &ctx);

// A search that found nothing offers a new product named as searched: the
// product form opens with the name and, once saved, the selected point's
// catalogue is synced so a new search finds it. True when it was saved.
QCoro::Task<bool> createNamed(AppContext &ctx, QString name);

// Pushes the picker; the chosen row, or none when the user left it.
QCoro::Task<std::optional<Product>> pickProduct(AppContext &ctx, QString title);

} // namespace localcat
