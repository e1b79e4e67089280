/*
 * Turns what was typed and picked in a document's header into the values a save sends and the
 * hints the form shows. A DocumentPick keeps its list and its chosen id apart, so a new list never
 * changes the choice; index() and listed() compare the two on demand. The header's own methods
 * only read its fields and can be called in any order.
 */
#include "catalogue/document_header.h"

#include "backoffice/warehouse_endpoints.h"

#include <algorithm>

QList<DocumentChoice> DocumentChoice::of(const QList<WarehouseRef> &warehouses)
{
    QList<DocumentChoice> out;
    out.reserve(warehouses.size());
    for (const WarehouseRef &w : warehouses)
        out.append({w.id, w.name});
    return out;
}

int DocumentPick::index() const
{
    const QList<DocumentChoice> &list = m_model.items();
    for (int i = 0; i < list.size(); ++i)
        if (!m_id.isEmpty() && list.at(i).id == m_id)
            return i;
    return -1;
}

bool DocumentPick::listed(const QString &id) const
{
    const QList<DocumentChoice> &list = m_model.items();
    return !id.isEmpty() &&
           std::any_of(list.begin(), list.end(), [&id](const DocumentChoice &c) { return c.id == id; });
}

void DocumentPick::setRead(std::optional<QList<DocumentChoice>> entries, const QString &failure)
{
    m_error = entries ? QString() : failure;
    // A failed read empties the list but leaves m_id alone, so index() gives -1 while id() still
    // answers.
    setEntries(std::move(entries).value_or(QList<DocumentChoice>()));
}

bool DocumentPick::choose(const QString &id)
{
    if (id == m_id)
        return false;
    m_id = id;
    return true;
}

QString DocumentHeader::numberNote() const
{
    return numberUnread && number.trimmed().isEmpty() ? QStringLiteral("Keyingi raqamni o'qib bo'lmadi")
                                                      : QString();
}

std::optional<qint64> DocumentHeader::numberToSend() const
{
    bool ok = false;
    // Read in base 10: "007" gives 7, while "12a", an empty field or a value beyond 64 bits clears
    // ok and gives none.
    const qint64 n = number.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString DocumentHeader::receivingMissing(bool hasSupplier) const
{
    // With both missing, only the supplier is named; the warehouse gets its turn on the next call.
    if (!hasSupplier)
        return QStringLiteral("Yetkazib beruvchini tanlang");
    if (warehouse.id().isEmpty())
        return QStringLiteral("Omborni tanlang");
    return {};
}

QString DocumentHeader::dateText() const
{
    return dateTime.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString DocumentHeader::dateToSend() const
{
    return dateTime.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QString> DocumentHeader::commentToSend() const
{
    const QString trimmed = comment.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
