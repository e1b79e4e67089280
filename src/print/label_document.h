#pragma once

#include "print/draw_list.h"
#include "print/print_service.h"

#include <QList>
#include <QString>
#include <optional>

class AppContext;

// One product to label and how many copies.
struct LabelPrintItem
{
    std::optional<QString> barcode;
    int count = 1;
    QString name;
    double price = 0; // so'm
};

// How labels look: the label settings and the store name.
struct LabelOptions
{
    bool showPrice = false;
    QString storeName;
    double nameScale = 1;
    double priceScale = 1;
    double barcodeScale = 1;
    double widthMm = 58;
    double heightMm = 40;
    double offsetXmm = 0;
    double offsetYmm = 0;
};

namespace print {

// The label stock: the offsets move the left and top margins, held on the label.
PageFormat labelPageFormat(const LabelOptions &options);
// One label.
DrawPage buildLabelPage(const LabelPrintItem &item, const LabelOptions &options);
// One page per copy, in item order; each item's page is laid out once and
// repeated, so a large count costs no memory.
DrawDocument buildLabels(const QList<LabelPrintItem> &items, const LabelOptions &options);
QCoro::Task<PrintOutcome> printLabels(AppContext &ctx, QList<LabelPrintItem> items, QString printerName,
                                      std::optional<QString> printerUrl, LabelOptions options);

} // namespace print
