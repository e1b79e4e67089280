#pragma once

#include "catalogue/catalogue_routes.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// A row of the label page: the product as the local catalogue knows it and
// how many labels it gets.
struct LabelRow
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString subtitle READ subtitle)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(QString countText MEMBER countText)
public:
    static constexpr int kMaxCount = 999;

    QString name;
    std::optional<QString> barcode;
    double price = 0;
    int received = 0;
    bool selected = true;
    QString countText;

    // The count text as a whole number; anything else (empty, not a number) is 0.
    int count() const;
    // "barcode · 12 500 so'm", the barcode left out when there is none.
    QString subtitle() const;
    // Digits of `text` only, at most three of them.
    static QString countDigits(const QString &text);

    friend bool operator==(const LabelRow &, const LabelRow &) = default;
};
