#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The number texts of the goods documents (receiving, invoice photos,
// supplier order drafts): what their fields hold and how their amounts read.
namespace docnum {

// "3" for a whole value, else two decimals with ".": 2.5 -> "2.50",
// 1/3 -> "0.33". Rounded to cents first, so float noise (999.9999999)
// reads as the whole value it stands for.
QString qtyStr(double value);
// Blanks between thousands, "," and two decimals only with a fraction:
// 1234.5 -> "1 234,50", 0.004 -> "0", -75.05 -> "-75,05". Not fmt::money.
QString money(double value);
// A field's text as a number: "," read as "."; 0 for a blank, a text that
// is no number, and a value that is not finite.
double readNumber(const QString &text);
// A counterparty's balance for its card: "+1 500 so'm" above 0 (they owe
// us), "−1 500 so'm" with the minus sign below 0 (we owe), empty for 0.
QString balanceText(double balance);
// The characters those fields take, as a regular expression.
inline constexpr const char *kFilter = "[0-9.,]*";

} // namespace docnum

// The helpers above for QML.
class DocNumbersQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DocNumbers)
    QML_SINGLETON
    Q_PROPERTY(QString filter READ filter CONSTANT)
public:
    using QObject::QObject;

    QString filter() const { return QString::fromLatin1(docnum::kFilter); }
    Q_INVOKABLE QString qtyStr(double value) const { return docnum::qtyStr(value); }
    Q_INVOKABLE QString money(double value) const { return docnum::money(value); }
    Q_INVOKABLE QString balanceText(double balance) const { return docnum::balanceText(balance); }
};
