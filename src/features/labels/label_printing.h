#pragma once

#include "features/labels/label_rows.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

class AppContext;

// Opens the label printing page from anywhere: C++ openers call
// openLabelPrinting, QML ones the LabelPrinting singleton.
QCoro::Task<> openLabelPrinting(AppContext &ctx, QList<LabelSourceItem> rows);

class LabelPrinting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // rows: objects {name, productId, quantity}.
    Q_INVOKABLE void open(const QVariantList &rows);
    // The product sheet's entry: one label of one product; a product without
    // a name is shown as "—".
    Q_INVOKABLE void openForProduct(const QString &name, const QString &productId);
};
