#pragma once

#include "backoffice/records/stock_document.h"

#include <QObject>
#include <QString>

// One row of the stock-document history, as the list shows it.
struct DocHistoryRow
{
    Q_GADGET
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString total MEMBER total CONSTANT)
public:
    QString number;   // the document's "number" as text
    QString title;    // local date and time, then " · " and the warehouse
    QString subtitle; // "<n> ta mahsulot"
    QString total;    // "<amount> so'm", empty when not shown

    static DocHistoryRow of(const StockDocument &doc, bool showTotal);

    bool operator==(const DocHistoryRow &) const = default;
};
