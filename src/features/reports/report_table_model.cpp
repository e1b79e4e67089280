/*
 * Turns a report's typed cells into text for the screen, the clipboard and sorting, and serves
 * them as a flat Qt table. setTable() takes a whole report and clears the sort; sortBy() then
 * reorders the stored rows themselves, so data(), widestText() and copyText() follow the current
 * order without an index map. The totals are kept apart from the rows and appear as one extra row
 * after them, which is why sorting leaves them last.
 */
#include "features/reports/report_table_model.h"

#include "core/format.h"

#include <QDateTime>
#include <algorithm>

namespace reports {

namespace {
const QString kNone = QStringLiteral("—");

// An ISO-8601 date-time as the local calendar day; empty when it is none.
QString localDay(const ReportValue &value)
{
    // A number in a date column ends up as a dash on screen and as an empty cell in a copy.
    if (value.kind != ReportValue::Text)
        return {};
    QDateTime t = QDateTime::fromString(value.text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(value.text, Qt::ISODate);
    // The day can differ from the one in the text: 2024-03-31T20:30:00Z on a machine at UTC+5 is
    // 01:30 the next morning and gives 01.04.2024.
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString oneDecimal(double number)
{
    return QString::number(number, 'f', 1);
}

QString flattened(QString text)
{
    for (QChar &c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}
} // namespace

// The order of the checks matters: dates arrive as texts, so they are handled before the test that
// returns other texts unchanged. A number with none of the known formats shows its text field.
QString shownText(const ReportValue &value, const QString &format)
{
    if (value.kind == ReportValue::Missing)
        return kNone;
    if (format == QLatin1String("date")) {
        const QString day = localDay(value);
        return day.isEmpty() ? kNone : day;
    }
    // A number column that got a text shows the text as sent.
    if (value.kind != ReportValue::Number)
        return value.text;
    if (format == QLatin1String("money"))
        return fmt::money(value.number) + QStringLiteral(" so'm");
    if (format == QLatin1String("number"))
        return fmt::qty(value.number);
    if (format == QLatin1String("percent"))
        return oneDecimal(value.number) + u'%';
    return value.text;
}

QString copiedText(const ReportValue &value, const QString &format)
{
    if (value.kind == ReportValue::Missing)
        return {};
    if (format == QLatin1String("date"))
        return localDay(value);
    // 12.34 is copied as 12.3, without the sign. Money and quantities are copied from the text
    // field, so a number must carry its text too.
    if (format == QLatin1String("percent") && value.kind == ReportValue::Number)
        return oneDecimal(value.number);
    return flattened(value.text);
}

// Two numbers give 9 before 10, while the texts "10" and "9" go the other way round. A number
// against a text is compared by its text field.
int compare(const ReportValue &a, const ReportValue &b)
{
    if (a.kind == ReportValue::Number && b.kind == ReportValue::Number)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    return QString::compare(a.text, b.text, Qt::CaseSensitive);
}

} // namespace reports

ReportTableModel::ReportTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    // Three rows with totals make 4, and no rows make 0 even when totals are set, so the totals
    // line is not shown alone.
    if (parent.isValid() || m_table.rows.isEmpty())
        return 0;
    return dataRows() + (m_table.totals ? 1 : 0);
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    // Guards the at() calls below, which also expect a row to hold a cell for each column.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ReportColumn &column = m_table.columns.at(index.column());
    const bool totals = index.row() >= dataRows();
    switch (role) {
    case Qt::DisplayRole:
        return totals ? totalsText(index.column(), false)
                      : reports::shownText(m_table.rows.at(index.row()).at(index.column()), column.format);
    case NumericRole:
        return column.numeric;
    case BoldRole:
        return totals || column.key == QLatin1String("class");
    case ToneRole: {
        if (totals || column.key != QLatin1String("class"))
            return QString();
        // Any text but A and B, an empty one included, counts as "other"; the empty tone is left
        // to the totals line and the other columns.
        const QString cls = m_table.rows.at(index.row()).at(index.column()).text;
        return cls == QLatin1String("A")   ? QStringLiteral("good")
               : cls == QLatin1String("B") ? QStringLiteral("warn")
                                           : QStringLiteral("other");
    }
    case TotalsRole:
        return totals;
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_table.columns.at(section).label;
    case NumericRole:
        return m_table.columns.at(section).numeric;
    case ArrowRole:
        return section != m_sortColumn ? QString()
               : m_ascending           ? QStringLiteral("up")
                                       : QStringLiteral("down");
    default:
        return {};
    }
}

QHash<int, QByteArray> ReportTableModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {NumericRole, "numeric"}, {BoldRole, "bold"},
            {ToneRole, "tone"},           {TotalsRole, "totals"},   {ArrowRole, "arrow"}};
}

void ReportTableModel::setTable(ReportTable table)
{
    // The table and the sort state change inside one reset, so a view that reads again afterwards
    // finds both new.
    beginResetModel();
    m_table = std::move(table);
    m_sortColumn = -1;
    m_ascending = true;
    endResetModel();
    Q_EMIT sortChanged();
}

void ReportTableModel::sortBy(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // Taps on columns 2, 2 and 0 give ascending, descending, ascending. The -1 left by setTable()
    // matches no column, so the first tap on a new report is ascending.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    const bool up = m_ascending;
    beginResetModel();
    // Rows that compare equal keep the order they had, so sorting by one column and then by
    // another leaves ties in the first order. Descending tests c > 0 instead of negating the
    // ascending test, since a comparator must return false for equal rows.
    std::stable_sort(m_table.rows.begin(), m_table.rows.end(),
                     [column, up](const QList<ReportValue> &a, const QList<ReportValue> &b) {
                         const int c = reports::compare(a.at(column), b.at(column));
                         return up ? c < 0 : c > 0;
                     });
    endResetModel();
    // The arrows moved, so the headings are announced as well. The column check above means there
    // is at least one section here.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    Q_EMIT sortChanged();
}

bool ReportTableModel::isNumeric(int column) const
{
    return column >= 0 && column < columnCount() && m_table.columns.at(column).numeric;
}

// Length is counted in characters, not pixels. A heading of 5 letters counts as 7 with the added
// MM, so a cell replaces it from 8 characters on. The totals line is measured too, as rowCount()
// includes it.
QString ReportTableModel::widestText(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    // The arrow's room is kept with the heading.
    QString widest = m_table.columns.at(column).label + QStringLiteral("MM");
    const auto consider = [&widest](const QString &text) {
        if (text.size() > widest.size())
            widest = text;
    };
    for (int row = 0; row < rowCount(); ++row)
        consider(data(index(row, column)).toString());
    return widest;
}

// Needs the totals to be set: data() gets here only for the row past the last data row, and
// copyText() tests for them first.
QString ReportTableModel::totalsText(int column, bool copied) const
{
    const ReportValue &v = m_table.totals->at(column);
    const QString &format = m_table.columns.at(column).format;
    if (v.kind != ReportValue::Missing)
        return copied ? reports::copiedText(v, format) : reports::shownText(v, format);
    return column == 0 ? kTotalsLabel : QString();
}

QString ReportTableModel::copyText() const
{
    QStringList lines;
    QStringList cells;
    // Headings pass through copiedText() as plain texts, so a tab inside a label cannot shift the
    // columns.
    for (const ReportColumn &c : m_table.columns)
        cells << reports::copiedText(ReportValue{ReportValue::Text, 0, c.label}, QString());
    lines << cells.join(u'\t');
    for (const QList<ReportValue> &row : m_table.rows) {
        cells.clear();
        for (int c = 0; c < columnCount(); ++c)
            cells << reports::copiedText(row.at(c), m_table.columns.at(c).format);
        lines << cells.join(u'\t');
    }
    if (m_table.totals) {
        cells.clear();
        for (int c = 0; c < columnCount(); ++c)
            cells << totalsText(c, true);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}
