/*
 * Turns phone texts into the form "+998 90 123 45 67", for stored numbers on display and for a QML
 * field while it is edited. The formatter works on values of text and cursor alone; the controller
 * connects it to the field through the field's signals and properties. A user edit reaches
 * onTextEdited(), which works out the text before it, passes both through applyEdit() and writes
 * back a result that differs. For this the controller remembers the last two texts it saw.
 */
#include "core/phone_input.h"

#include <QMetaMethod>
#include <QQmlInfo>

namespace {

const QString uzPrefix = QStringLiteral("998");

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // ASCII digits only; QChar::isDigit() would also take digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

} // namespace

QString phoneForDisplay(const QString &stored)
{
    const QString text = stored.trimmed();
    static constexpr int kNational = 9;
    // A letter, comma or slash means more than one plain number, so the text is returned before
    // digits are counted.
    for (const QChar c : text)
        if (!c.isDigit() && !QStringLiteral("+ -()").contains(c))
            return text;
    const QString digits = digitsOf(text);
    const bool international = text.startsWith(QLatin1Char('+'));
    const bool whole = digits.size() == uzPrefix.size() + kNational && digits.startsWith(uzPrefix);
    // "901234567" counts as national; "+901234567" also has nine digits, but its plus says a
    // country code is already there.
    const bool national = !international && digits.size() == kNational;
    if (!whole && !national)
        return text;
    // The code goes in front of a national number, so one that itself
    // begins with 998 keeps those digits.
    const QString full = whole ? digits : uzPrefix + digits;
    // The formatter strips just one 998: national "998123456" goes in as "998998123456" and comes
    // out as "+998 99 812 34 56".
    return UzPhoneFormatter::formatEditUpdate({}, {full, int(full.size())}).text;
}

PhoneEditValue UzPhoneFormatter::formatEditUpdate(const PhoneEditValue &oldValue,
                                                  const PhoneEditValue &newValue)
{
    Q_UNUSED(oldValue);
    // Lets the user clear the field; otherwise the prefix would come straight back.
    if (newValue.text.isEmpty())
        return newValue;
    QString digits = digitsOf(newValue.text);
    // "+99" also passes here unchanged, so the code itself can be typed or deleted digit by digit.
    if (newValue.text.startsWith(QLatin1Char('+')) && !digits.startsWith(uzPrefix))
        return newValue; // another country's number stays as typed
    if (digits.startsWith(uzPrefix))
        digits.remove(0, uzPrefix.size());
    digits.truncate(9);

    QString out = QStringLiteral("+998");
    // Groups of 2, 3, 2 and 2 digits, each after a blank.
    static constexpr int groupEnds[] = {2, 5, 7, 9};
    // For "90123" the groups are " 90" and " 123", then from is 5 and the loop ends: "+998 90
    // 123". With no national digits the result is "+998" without a blank.
    int from = 0;
    for (const int end : groupEnds) {
        if (from >= digits.size())
            break;
        out += QLatin1Char(' ') + digits.mid(from, end - from);
        from = end;
    }
    // The cursor goes to the end, whatever position was proposed.
    return {out, int(out.size())};
}

PhoneEditValue UzPhoneFormatter::initialValue(const QString &initial)
{
    if (!initial.trimmed().isEmpty())
        return formatEditUpdate({}, {initial, int(initial.size())});
    return {QStringLiteral("+998 "), 5};
}

void UzPhoneController::setTarget(QObject *target)
{
    if (target == m_target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target) {
        const QMetaObject *mo = m_target->metaObject();
        // Looked up by name at run time, so no C++ type of the text field is needed; -1 means the
        // signal is absent.
        const int edited = mo->indexOfSignal("textEdited()");
        const int changed = mo->indexOfSignal("textChanged()");
        if (edited < 0 || changed < 0) {
            qmlWarning(this) << "target is not a text field";
            m_target = nullptr;
        } else {
            const QMetaObject *self = metaObject();
            connect(m_target, mo->method(changed), this, self->method(self->indexOfSlot("onTextChanged()")));
            connect(m_target, mo->method(edited), this, self->method(self->indexOfSlot("onTextEdited()")));
            // Both start as the present text, so the first edit has a true old value.
            m_text = m_before = m_target->property("text").toString();
        }
    }
    Q_EMIT targetChanged();
}

void UzPhoneController::start(const QString &initial)
{
    apply(UzPhoneFormatter::initialValue(initial));
}

PhoneEditValue UzPhoneController::applyEdit(const PhoneEditValue &oldValue, const PhoneEditValue &newValue)
{
    // The inserted run: what lies between the common head and tail.
    const QString &before = oldValue.text;
    const QString &after = newValue.text;
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    // The tail may not overlap the head: from "11" to "111" the head is 2, the tail 0 and the
    // inserted run "1".
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QString inserted = after.mid(head, after.size() - head - tail).trimmed();
    if (inserted.size() > 1) {
        const QString digits = digitsOf(inserted);
        // Pasting "+7 912" after "+998 " gives head 5 and the run "+7 912", which is formatted
        // alone. Twelve is 998 plus nine national digits.
        if (inserted.startsWith(QLatin1Char('+')) || (digits.size() >= 12 && digits.startsWith(uzPrefix)))
            return UzPhoneFormatter::formatEditUpdate(oldValue, {inserted, int(inserted.size())});
    }
    return UzPhoneFormatter::formatEditUpdate(oldValue, newValue);
}

void UzPhoneController::onTextChanged()
{
    m_before = m_text;
    m_text = m_target ? m_target->property("text").toString() : QString();
}

void UzPhoneController::onTextEdited()
{
    const PhoneEditValue proposed = current();
    // textChanged may or may not have been seen for this edit yet.
    const QString old = m_text == proposed.text ? m_before : m_text;
    const PhoneEditValue result = applyEdit({old, 0}, proposed);
    if (result != proposed)
        apply(result);
}

void UzPhoneController::apply(const PhoneEditValue &value)
{
    if (!m_target)
        return;
    if (m_target->property("text").toString() != value.text)
        m_target->setProperty("text", value.text);
    // Set after the text, because the position must lie within the new text.
    m_target->setProperty("cursorPosition", value.cursor);
}

PhoneEditValue UzPhoneController::current() const
{
    if (!m_target)
        return {};
    return {m_target->property("text").toString(), m_target->property("cursorPosition").toInt()};
}

std::optional<QString> phoneToSend(const QString &typed)
{
    const QString t = typed.trimmed();
    QString digits;
    for (const QChar c : t)
        if (c.isDigit())
            digits += c;
    // "+998" alone is the field's start, not a number.
    if (t.isEmpty() || (t.startsWith(u'+') && digits == QLatin1String("998")))
        return std::nullopt;
    // Inner blanks stay, and an incomplete number such as "+998 90" is returned too.
    return t;
}
