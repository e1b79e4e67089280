#pragma once

#include "backoffice/records/report_table.h"

#include <QAbstractTableModel>
#include <QQmlEngine>

namespace reports {

// A value as its cell shows it, by the column's format: money with " so'm",
// quantities, percent with one decimal, local dates; "—" when missing.
QString shownText(const ReportValue &value, const QString &format);
// The same value for a pasted spreadsheet: raw numbers without grouping or
// units, empty when missing, and no tab or line break that would move cells.
QString copiedText(const ReportValue &value, const QString &format);
// Numbers against numbers, otherwise the texts code by code (missing as "").
int compare(const ReportValue &a, const ReportValue &b);

} // namespace reports

// The report on screen: one column per report column, the rows in the
// current order, then the totals line (when there are rows to total). A
// heading sorts by its column; every new report starts in the server's order.
class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The report screen's state makes it")
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool ascending READ ascending NOTIFY sortChanged)
public:
    enum Role {
        NumericRole = Qt::UserRole + 1, // bool: lined up at the right
        BoldRole,                       // bool
        ToneRole,   // "good" (class A), "warn" (class B), "other" (another class), "" (no class)
        TotalsRole, // bool: the totals line
        ArrowRole,  // heading: "up", "down" or ""
    };

    static inline const QString kTotalsLabel = QStringLiteral("JAMI");

    explicit ReportTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new report, in the server's order and unsorted.
    void setTable(ReportTable table);
    const ReportTable &table() const { return m_table; }
    int dataRows() const { return int(m_table.rows.size()); }

    int sortColumn() const { return m_sortColumn; }
    bool ascending() const { return m_ascending; }
    // The heading's tap: ascending on a new column, the other way on the same.
    Q_INVOKABLE void sortBy(int column);

    // The column lines up at the right ("align" "right" or "center").
    Q_INVOKABLE bool isNumeric(int column) const;
    // The longest text the column shows, heading included, to size it.
    Q_INVOKABLE QString widestText(int column) const;
    // Headings, rows in the current order and totals, tab-separated, each
    // line ending in a line feed.
    QString copyText() const;

Q_SIGNALS:
    void sortChanged();

private:
    // The totals line's value in a column: its total, "JAMI" in the first
    // column without one, else empty.
    QString totalsText(int column, bool copied) const;

    ReportTable m_table;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
