#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#ifndef Q_MOC_RUN
#include "catalogue/document_search.h"
#include "data/db/rows.h"
#endif

namespace inventory {
// The counted quantity as typed, "," or "." before the decimals; none when
// the text holds no number.
std::optional<double> parseCount(const QString &text);
// "Farq yo'q", "Farq: +2", "Farq: -0.50".
QString diffText(double diff);
// -1, 0 or 1, with float noise below the shown precision taken as none.
int diffSign(double diff);
} // namespace inventory

// One counted product as the page keeps it.
struct CountedLine
{
    QString productId;
    QString name;
    QString unit;
    // The local catalogue's stock of the selected point when the line came.
    double localAvailable = 0;
    QString countText;
    // The user typed in the count; until then it follows the expected figure.
    bool edited = false;
    // The last save refused the count.
    bool marked = false;
};

// A counted line, every text ready to bind.
struct InventoryLineRow
{
    Q_GADGET
    QML_VALUE_TYPE(inventoryLineRow)
    Q_PROPERTY(QString productId MEMBER productId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString expectedText MEMBER expectedText CONSTANT)
    Q_PROPERTY(QString countText MEMBER countText CONSTANT)
    Q_PROPERTY(QString diffText MEMBER diffText CONSTANT)
    Q_PROPERTY(int diffSign MEMBER diffSign CONSTANT)
    Q_PROPERTY(bool marked MEMBER marked CONSTANT)
    Q_PROPERTY(QString stockError MEMBER stockError CONSTANT)
public:
    QString productId;
    QString name;
    QString expectedText; // "Joriy: 5 dona"
    QString countText;
    QString diffText; // empty while the difference is not known
    int diffSign = 0;
    bool marked = false;
    // "Qoldiq yuklanmadi" while the figure is missing because its read failed.
    QString stockError;

    // `expected` none: the chosen warehouse's stock is not known yet;
    // `stockFailed`: and its last read failed.
    static InventoryLineRow of(const CountedLine &line, std::optional<double> expected,
                               bool stockFailed = false);
    friend bool operator==(const InventoryLineRow &, const InventoryLineRow &) = default;
};
Q_DECLARE_METATYPE(InventoryLineRow)

// A local search hit under the search field, as every goods document's
// search row shows it; its subtitle "Joriy: 5 dona · Art: A-1 · 4780001".
using InventoryHitRow = DocumentHitRow;
namespace inventory {
DocumentHitRow hitRow(const Product &p, bool counted);
} // namespace inventory
