#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

// One row of a photographed supplier list, as the user checks it before the
// products are made: the texts of its three inputs and whether it is ticked.
struct AiRow
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString priceText MEMBER priceText)
    Q_PROPERTY(QString quantityText MEMBER quantityText)
    Q_PROPERTY(bool selected MEMBER selected)
public:
    QString name;
    QString priceText;
    QString quantityText;
    bool selected = true;

    QVariantMap toMap() const;
    static AiRow fromVariant(const QVariant &value);

    friend bool operator==(const AiRow &, const AiRow &) = default;
};

namespace aiimport {

// The rows of a "list" reply's data. `body` is the reply as sent: numbers are
// shown as they were written there (12000 and 12000.0 stay apart), which
// the parsed data no longer tells.
QList<AiRow> rowsOf(const QJsonObject &data, const QByteArray &body);

// A JSON number literal in the form the inputs show it: a whole literal as
// its digits, any other as the shortest decimal that reads back the same,
// keeping ".0" on a whole value. Empty when it is no number.
QString numberText(const QString &literal);

} // namespace aiimport
