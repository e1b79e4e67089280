#pragma once

#include "ui/record_list_model.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

struct WarehouseRef;

// An entry of a header drop-down: a warehouse, legal entity, user or currency.
struct DocumentChoice
{
    Q_GADGET
    QML_VALUE_TYPE(documentChoice)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
public:
    QString id;
    QString name;
    friend bool operator==(const DocumentChoice &, const DocumentChoice &) = default;

    static QList<DocumentChoice> of(const QList<WarehouseRef> &warehouses);
};
Q_DECLARE_METATYPE(DocumentChoice)

// One drop-down of a document's header: its entries, for the view, and the
// id chosen, which may be one the list lacks (the server knows it).
class DocumentPick
{
public:
    RecordListModelBase *model() { return &m_model; }
    const QList<DocumentChoice> &entries() const { return m_model.items(); }
    QString id() const { return m_id; }
    // Of the chosen entry; -1 when none is chosen or it is not listed.
    int index() const;
    bool listed(const QString &id) const;
    void setEntries(QList<DocumentChoice> entries) { m_model.replace(std::move(entries)); }
    // The list as read; none when the read failed, which `failure` then
    // tells in place of the drop-down (a failed read offers no empty list).
    void setRead(std::optional<QList<DocumentChoice>> entries, const QString &failure);
    // The failure's text; empty once the list was read.
    QString error() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }
    // False when it was chosen already.
    bool choose(const QString &id);

private:
    RecordListModel<DocumentChoice> m_model;
    QString m_id;
    QString m_error;
};

// What the header's drop-downs say when their list could not be read.
namespace docread {
inline const QString kWarehouses = QStringLiteral("Omborlarni yuklab bo'lmadi");
inline const QString kCurrencies = QStringLiteral("Valyutalarni yuklab bo'lmadi");
inline const QString kLegalEntities = QStringLiteral("Tashkilotlarni yuklab bo'lmadi");
inline const QString kUsers = QStringLiteral("Xodimlarni yuklab bo'lmadi");
} // namespace docread

// The header every goods document has: its number as typed, its day and
// time, the warehouse and a comment.
class DocumentHeader
{
public:
    DocumentPick warehouse;
    QString number;
    // The next number could not be read: an empty field says so.
    bool numberUnread = false;
    QDateTime dateTime = QDateTime::currentDateTime();
    QString comment;

    // "Keyingi raqamni o'qib bo'lmadi" under an empty number field after a
    // failed read, else empty.
    QString numberNote() const;
    // The number field's trimmed text as a whole number; none when it is not one.
    std::optional<qint64> numberToSend() const;
    // "dd.MM.yyyy HH:mm" in local time.
    QString dateText() const;
    // ISO-8601 in UTC with milliseconds, as documents are sent.
    QString dateToSend() const;
    // The comment trimmed; none when nothing is left.
    std::optional<QString> commentToSend() const;
    // What a receiving still lacks before it can be saved, as the user is
    // told; empty when the supplier and the warehouse are chosen.
    QString receivingMissing(bool hasSupplier) const;
};
