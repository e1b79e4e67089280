#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <optional>

// A text field's content with its cursor (a collapsed selection).
struct PhoneEditValue
{
    QString text;
    int cursor = 0;
    bool operator==(const PhoneEditValue &) const = default;
};

// A phone field's text as it is sent: trimmed, and none when it is empty or
// holds only the "+998" the field starts with.
std::optional<QString> phoneToSend(const QString &typed);

// A stored number as the app shows it: a whole Uzbek number, with or
// without "+998", in the form "+998 90 123 45 67"; anything else (another
// country, a short or long number, words) exactly as stored, trimmed, so
// no digit is lost or made up.
QString phoneForDisplay(const QString &stored);

// Keeps an Uzbek number in the form "+998 90 123 45 67" while it is typed,
// pasted or deleted; a "+" number of another country stays as typed.
class UzPhoneFormatter
{
public:
    // The result depends on the proposed value alone; the old one is taken
    // so every text formatter has the same shape.
    static PhoneEditValue formatEditUpdate(const PhoneEditValue &oldValue, const PhoneEditValue &newValue);
    // The start of a phone field: the initial number formatted, or "+998 ".
    static PhoneEditValue initialValue(const QString &initial = {});
};

// Installs the formatter on a QML TextField/TextInput: every user edit
// (typing, paste, delete) is reformatted in place, cursor included.
class UzPhoneController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
public:
    using QObject::QObject;

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);

    // Puts the field at its start value (see UzPhoneFormatter::initialValue).
    Q_INVOKABLE void start(const QString &initial = {});

    // One edit of the field. A whole number pasted into it ("+7 ...", or 12
    // digits from 998) replaces what was there, so the "+998 " the field
    // starts with does not turn it into another number.
    static PhoneEditValue applyEdit(const PhoneEditValue &oldValue, const PhoneEditValue &newValue);

Q_SIGNALS:
    void targetChanged();

private Q_SLOTS:
    void onTextChanged();
    void onTextEdited();

private:
    void apply(const PhoneEditValue &value);
    PhoneEditValue current() const;

    QPointer<QObject> m_target;
    QString m_text;   // the field's text as last seen
    QString m_before; // and before its last change: the old value of an edit
};
