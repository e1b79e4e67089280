/*
 * Keeps one count as decimal text in a file.
 */
#include "data/db/queue_record.h"

#include "core/private_files.h"

#include <QFile>
#include <QSaveFile>

QueueRecord::QueueRecord(QString path)
    : m_path(std::move(path))
{
}

std::optional<int> QueueRecord::read() const
{
    QFile f(m_path);
    if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Text that is no integer, or a negative one, reads as none.
    bool ok = false;
    const int count = f.read(16).trimmed().toInt(&ok);
    return ok && count >= 0 ? std::optional<int>(count) : std::nullopt;
}

void QueueRecord::keep(int count)
{
    if (m_kept == count || m_path.isEmpty())
        return;
    QSaveFile f(m_path);
    const QByteArray text = QByteArray::number(count) + '\n';
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        return;
    privatefiles::restrict(m_path);
    // Remembered only after the commit, so a failed write is tried again even when the next count
    // is the same.
    m_kept = count;
}
