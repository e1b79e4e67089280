/*
 * Checks how a phone field groups an Uzbek number while it is typed, pasted or deleted, and how
 * stored numbers are shown. A field is a text with a cursor, and both are compared. Typed keys
 * pass through the controller one by one, each working on the result of the last, while a paste
 * arrives as a single edit. Foreign numbers, which start with a plus and another code, must come
 * through unchanged.
 */
#include "core/phone_input.h"

#include <QtTest>

// Needed for PhoneEditValue to serve as a column type in the tables below.
Q_DECLARE_METATYPE(PhoneEditValue)

namespace {

// Plays keys into a field the way a text input does: a character is
// inserted at the cursor, '\b' deletes the character before it; every
// edit then goes through the controller's formatting.
PhoneEditValue play(PhoneEditValue field, const QString &keys)
{
    for (const QChar key : keys) {
        PhoneEditValue proposed = field;
        if (key == QLatin1Char('\b')) {
            // At the start of the field there is nothing to delete. Skipping the key also keeps
            // the cursor from becoming negative.
            if (proposed.cursor == 0)
                continue;
            // The cursor steps back first, so it then stands at the character to remove.
            proposed.text.remove(--proposed.cursor, 1);
        } else {
            proposed.text.insert(proposed.cursor++, key);
        }
        // The controller gets the field before and after the edit, and its answer is the starting
        // point for the next key.
        field = UzPhoneController::applyEdit(field, proposed);
    }
    return field;
}

// A cursor below zero, the default, stands for the end of the text, where formatting normally
// leaves it.
PhoneEditValue at(const QString &text, int cursor = -1)
{
    return {text, cursor < 0 ? int(text.size()) : cursor};
}

} // namespace

class PhoneInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithPrefixOrFormattedNumber_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<PhoneEditValue>("start");
        // The cursor stands behind the blank, ready for the first national digit.
        QTest::newRow("none") << QString() << at("+998 ", 5);
        QTest::newRow("blank") << "   " << at("+998 ", 5);
        QTest::newRow("national") << "901234567" << at("+998 90 123 45 67");
        QTest::newRow("with 998") << "998901234567" << at("+998 90 123 45 67");
        QTest::newRow("already grouped") << "+998 90 123 45 67" << at("+998 90 123 45 67");
        QTest::newRow("foreign stays") << "+7 999 123-45-67" << at("+7 999 123-45-67");
    }
    void startsWithPrefixOrFormattedNumber()
    {
        QFETCH(QString, initial);
        QFETCH(PhoneEditValue, start);
        QCOMPARE(UzPhoneFormatter::initialValue(initial), start);
    }

    // Stored numbers as lists and cards show them: a whole Uzbek number
    // grouped, anything else as stored.
    void shownNumbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("as the server keeps it") << "+998901001010"
                                                << "+998 90 100 10 10";
        QTest::newRow("without the plus") << "998901001010"
                                          << "+998 90 100 10 10";
        QTest::newRow("national") << " 901001010 "
                                  << "+998 90 100 10 10";
        // With nine digits the leading 998 belongs to the national number, so the groups are 99
        // 812 34 56. The length decides this, not the first digits alone.
        QTest::newRow("national beginning with 998") << "998123456"
                                                     << "+998 99 812 34 56";
        QTest::newRow("punctuated") << "+998 (90) 100-10-10"
                                    << "+998 90 100 10 10";
        QTest::newRow("already grouped") << "+998 90 100 10 10"
                                         << "+998 90 100 10 10";
        QTest::newRow("another country") << "+79991234567"
                                         << "+79991234567";
        // Only five digits follow 998, so the number is not whole and is shown as stored.
        QTest::newRow("too short") << "+99890100"
                                   << "+99890100";
        QTest::newRow("too long") << "+9989010010101"
                                  << "+9989010010101";
        // There are nine digits here, but grouping them would lose the note "(uy)", so the text is
        // left alone.
        QTest::newRow("words") << "90 100 10 10 (uy)"
                               << "90 100 10 10 (uy)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void shownNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(phoneForDisplay(stored), shown);
    }

    // The formatter alone, with proposed values as a paste or edit makes them.
    void formatsProposedValue_data()
    {
        QTest::addColumn<PhoneEditValue>("proposed");
        QTest::addColumn<PhoneEditValue>("result");
        QTest::newRow("empty stays empty") << at("", 0) << at("", 0);
        QTest::newRow("12 digits from 998") << at("998901234567") << at("+998 90 123 45 67");
        QTest::newRow("12 digits with plus") << at("+998901234567") << at("+998 90 123 45 67");
        // The cursor was at 3 and ends up behind the text: regrouping does not keep its place,
        // whereas the foreign number in the next row does.
        QTest::newRow("punctuated") << at("+998 (90) 123-45-67", 3) << at("+998 90 123 45 67");
        QTest::newRow("foreign, cursor kept") << at("+7 999 123-45-67", 4) << at("+7 999 123-45-67", 4);
        QTest::newRow("lone plus") << at("+", 1) << at("+", 1);
        // Treating "+99" as a foreign beginning is what lets the user delete back through the
        // prefix.
        QTest::newRow("+99 is not 998") << at("+99", 3) << at("+99", 3);
        // No digit remains, and the bare prefix comes without the blank that a new field starts
        // with.
        QTest::newRow("letters only") << at("abc", 1) << at("+998");
        QTest::newRow("short groups") << at("+998 901 2", 7) << at("+998 90 12");
        // Of these eleven digits the first nine, 901234567, are kept and the final 89 is cut off.
        QTest::newRow("more than nine dropped") << at("90123456789") << at("+998 90 123 45 67");
        // The first two are Arabic-Indic digits. QChar::isDigit() would accept them, so the
        // formatter has to test for ASCII digits.
        QTest::newRow("non-ASCII digits dropped") << at(QString::fromUtf8("٩٠1")) << at("+998 1");
    }
    void formatsProposedValue()
    {
        QFETCH(PhoneEditValue, proposed);
        QFETCH(PhoneEditValue, result);
        QCOMPARE(UzPhoneFormatter::formatEditUpdate(at("+998 "), proposed), result);
    }

    void typingPastingAndDeleting_data()
    {
        QTest::addColumn<PhoneEditValue>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<PhoneEditValue>("result");
        QTest::newRow("nine digits one by one") << at("+998 ") << "901234567" << at("+998 90 123 45 67");
        QTest::newRow("tenth digit dropped") << at("+998 ") << "9012345678" << at("+998 90 123 45 67");
        // The blank vanishes in the regrouping after its own key, and the 1 then opens the next
        // group.
        QTest::newRow("blank typed between groups") << at("+998 90") << " 1" << at("+998 90 1");
        // The 4 lands between 9 and 0, which makes the digits 940123; they are regrouped as 94 012
        // 3.
        QTest::newRow("digit in the middle, cursor to end")
            << at("+998 90 123", 6) << "4" << at("+998 94 012 3");
        QTest::newRow("delete back over a group") << at("+998 90 1") << "\b\b" << at("+998 9");
        // The steps are "+998 90", "+998 9", "+998" and "+99". The third key takes the blank along
        // with the 9, so the fourth already reaches the prefix.
        QTest::newRow("delete back to +99") << at("+998 90 1") << "\b\b\b\b" << at("+99");
        // The fifth key empties the field, and the sixth finds the cursor at 0 and is skipped.
        QTest::newRow("clear the field") << at("+998 9") << "\b\b\b\b\b\b" << at("", 0);
        QTest::newRow("type into a cleared field") << at("", 0) << "9" << at("+998 9");
        // A leading plus holds back the Uzbek prefix that the row above gets for a bare digit.
        QTest::newRow("foreign number typed") << at("", 0) << "+79" << at("+79");
        // Without the blank the digits are still 90123, so the same groups return and only the
        // cursor moves, to the end.
        QTest::newRow("deleting a blank changes nothing")
            << at("+998 90 123", 8) << "\b" << at("+998 90 123");
    }
    void typingPastingAndDeleting()
    {
        QFETCH(PhoneEditValue, field);
        QFETCH(QString, keys);
        QFETCH(PhoneEditValue, result);
        QCOMPARE(play(field, keys), result);
    }

    // Pasting into the "+998 " the field starts with.
    void pastingWholeNumbers_data()
    {
        QTest::addColumn<PhoneEditValue>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<PhoneEditValue>("result");
        // The proposed text is "+998 998901234567". Keeping the first nine digits after the prefix
        // would give 99 890 12 34, so the pasted number has to be recognised as a whole.
        QTest::newRow("12 digits") << at("+998 ") << "998901234567" << at("+998 90 123 45 67");
        QTest::newRow("12 digits with plus") << at("+998 ") << "+998901234567" << at("+998 90 123 45 67");
        QTest::newRow("grouped with plus") << at("+998 ") << "+998 90 123 45 67" << at("+998 90 123 45 67");
        QTest::newRow("foreign kept as pasted")
            << at("+998 ") << "+7 999 123-45-67" << at("+7 999 123-45-67");
        QTest::newRow("nine national digits") << at("+998 ") << "901234567" << at("+998 90 123 45 67");
        // The field is full already, yet the paste replaces it instead of being dropped as surplus
        // digits; the blanks around it do not matter.
        QTest::newRow("over a full number")
            << at("+998 91 111 11 11") << " +998901234567 " << at("+998 90 123 45 67");
    }
    void pastingWholeNumbers()
    {
        QFETCH(PhoneEditValue, field);
        QFETCH(QString, pasted);
        QFETCH(PhoneEditValue, result);
        PhoneEditValue proposed = field;
        // The whole text goes in at once with the cursor behind it, unlike in play(), where the
        // controller would see each character separately.
        proposed.text.insert(field.cursor, pasted);
        proposed.cursor = field.cursor + int(pasted.size());
        QCOMPARE(UzPhoneController::applyEdit(field, proposed), result);
    }
};

QTEST_GUILESS_MAIN(PhoneInputTest)
#include "test_phone_input.moc"
