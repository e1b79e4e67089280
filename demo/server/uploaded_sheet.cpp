/*
 * Reads an uploaded workbook or CSV file into text rows and finds cells by column heading,
 * ignoring case and outer spaces; the constructor refuses a file that is empty or has no "nomi"
 * heading in its first row.
 */
#include "uploaded_sheet.h"

#include "router.h"
#include "xlsx.h"

#include <algorithm>

UploadedSheet::UploadedSheet(const QByteArray &file)
{
    // An xlsx file is a ZIP archive, which starts with these letters.
    if (file.startsWith("PK")) {
        const auto read = xlsx::read(file);
        if (!read)
            refuse(400, QStringLiteral("Fayl o'qilmadi"));
        m_rows = *read;
    } else {
        m_rows = xlsx::readCsv(file);
    }
    if (m_rows.isEmpty())
        refuse(400, QStringLiteral("Fayl bo'sh"));
    for (int i = 0; i < m_rows.first().size(); ++i)
        m_columns.insert(m_rows.first().at(i).trimmed().toLower(), i);
    if (!m_columns.contains(QStringLiteral("nomi")))
        refuse(400, QStringLiteral("\"Nomi\" ustuni topilmadi"));
}

bool UploadedSheet::blank(const QStringList &row)
{
    return std::all_of(row.begin(), row.end(), [](const QString &c) { return c.trimmed().isEmpty(); });
}

QString UploadedSheet::cell(const QStringList &row, const char *column) const
{
    // An unknown column or a row shorter than the headings gives an empty string.
    const int i = m_columns.value(QString::fromUtf8(column).toLower(), -1);
    return i >= 0 && i < row.size() ? row.at(i).trimmed() : QString();
}
