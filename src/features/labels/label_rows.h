#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// One product to label, as the pages that open label printing pass it.
struct LabelSourceItem
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(int quantity MEMBER quantity)
public:
    QString name;
    QString productId;
    int quantity = 0;

    // From a JS object or map with the same keys; missing keys stay empty.
    static LabelSourceItem fromVariant(const QVariant &value);
    QVariantMap toMap() const;
};

// A row of the label page: the product as the local catalogue knows it and
// how many labels it gets.
struct LabelRow
{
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
};

class LabelRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { NameRole = Qt::UserRole + 1, SubtitleRole, SelectedRole, CountTextRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<LabelRow> &rows() const { return m_rows; }
    void reset(QList<LabelRow> rows);
    // Changes every row at once and tells the view.
    void updateAll(const std::function<void(LabelRow &)> &change);
    void setSelected(int row, bool selected);
    // Keeps digits only, at most three of them.
    void setCountText(int row, const QString &text);

private:
    QList<LabelRow> m_rows;
};
