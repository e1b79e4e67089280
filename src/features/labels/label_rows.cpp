#include "features/labels/label_rows.h"

#include "core/format.h"

#include <algorithm>

LabelSourceItem LabelSourceItem::fromVariant(const QVariant &value)
{
    if (value.canConvert<LabelSourceItem>() && value.metaType() == QMetaType::fromType<LabelSourceItem>())
        return value.value<LabelSourceItem>();
    const QVariantMap map = value.toMap();
    LabelSourceItem item;
    item.name = map.value(QStringLiteral("name")).toString();
    item.productId = map.value(QStringLiteral("productId")).toString();
    bool ok = false;
    const double quantity = map.value(QStringLiteral("quantity")).toDouble(&ok);
    item.quantity = ok && quantity > 0 ? int(std::min(quantity, 1e9)) : 0;
    return item;
}

QVariantMap LabelSourceItem::toMap() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("productId"), productId},
            {QStringLiteral("quantity"), quantity}};
}

int LabelRow::count() const
{
    bool ok = false;
    const int n = countText.trimmed().toInt(&ok);
    return ok && n > 0 ? std::min(n, kMaxCount) : 0;
}

QString LabelRow::subtitle() const
{
    QStringList parts;
    if (barcode && !barcode->isEmpty())
        parts << *barcode;
    parts << fmt::moneySpaced(price) + QStringLiteral(" so'm");
    return parts.join(QStringLiteral(" · "));
}

int LabelRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LabelRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LabelRow &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
    case Qt::DisplayRole:
        return row.name;
    case SubtitleRole:
        return row.subtitle();
    case SelectedRole:
        return row.selected;
    case CountTextRole:
        return row.countText;
    default:
        return {};
    }
}

QHash<int, QByteArray> LabelRowsModel::roleNames() const
{
    return {{NameRole, "name"},
            {SubtitleRole, "subtitle"},
            {SelectedRole, "selected"},
            {CountTextRole, "countText"}};
}

void LabelRowsModel::reset(QList<LabelRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void LabelRowsModel::updateAll(const std::function<void(LabelRow &)> &change)
{
    if (m_rows.isEmpty())
        return;
    for (auto &row : m_rows)
        change(row);
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {SelectedRole, CountTextRole});
}

void LabelRowsModel::setSelected(int row, bool selected)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].selected == selected)
        return;
    m_rows[row].selected = selected;
    Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
}

void LabelRowsModel::setCountText(int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size())
        return;
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128 && digits.size() < 3)
            digits += c;
    if (m_rows[row].countText == digits && text == digits)
        return;
    m_rows[row].countText = digits;
    Q_EMIT dataChanged(index(row), index(row), {CountTextRole});
}
