#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An uploaded import file: a workbook, or else a CSV text, whose first row
// names the columns and must hold "Nomi". A file that cannot be read, an
// empty one or one without "Nomi" is refused with 400.
class UploadedSheet
{
public:
    explicit UploadedSheet(const QByteArray &file);

    // The rows after the header, their number in the file (from 2) and
    // whether anything is written in them.
    qsizetype size() const { return m_rows.size(); }
    const QStringList &row(qsizetype i) const { return m_rows.at(i); }
    static bool blank(const QStringList &row);
    // The trimmed cell of `column` (matched without case), empty when absent.
    QString cell(const QStringList &row, const char *column) const;

private:
    QList<QStringList> m_rows;
    QHash<QString, int> m_columns;
};
