/*
 * Drives the shared UI controls as a user would: each test loads a small QML window from a string,
 * sends it key presses and clicks, and reads the outcome back as properties. Controls are found by
 * objectName, and the windows keep what a control reports in properties of their own, so both what
 * is shown and what is reported can be checked. Focus, chips and dialogs may appear only after
 * some turns of the event loop, so the tests wait for them before acting on them. Three of the
 * four longer tests take dates or rows with known results, and the longer tests end by requiring
 * that QML gave no warnings.
 */
#include "core/clock.h"
#include "core/navigator.h"
#include "core/sort_option.h"
#include "qml_harness.h"
#include "test_context.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Local midnight at the start of a day. Months count from 1 here, while the JavaScript Date in the
// QML strings counts them from 0: local(2024, 3, 3) and new Date(2024, 2, 3) are the same day.
QDateTime local(int y, int mo, int d)
{
    return QDateTime(QDate(y, mo, d), QTime(0, 0));
}

// Keys for a field: '\b' Backspace, '<' Left, '\x01' Ctrl+A, '\x16' Ctrl+V;
// anything else is typed.
void play(QQuickWindow *window, const QString &keys)
{
    for (const QChar key : keys) {
        switch (key.unicode()) {
        case '\b':
            QTest::keyClick(window, Qt::Key_Backspace);
            break;
        case '<':
            QTest::keyClick(window, Qt::Key_Left);
            break;
        case 0x01:
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            break;
        case 0x16:
            QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
            break;
        default:
            // Goes through Latin-1, so a row can type only characters that exist there; the four
            // control keys above can't be typed as themselves.
            QTest::keyClick(window, key.toLatin1());
        }
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared. The class has no fields, and each
// test builds its own harness and window, so a test leaves nothing behind here; the clipboard is
// the one thing shared outside.
class UiKitInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first and then runs phoneFieldFormatsAsTyped once for each row. A row
    // gives the number the field starts with, the clipboard, the keys to play, and the text and
    // cursor position expected afterwards.
    void phoneFieldFormatsAsTyped_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::newRow("starts with the prefix") << ""
                                                << ""
                                                << ""
                                                << "+998 " << 5;
        // A starting number may come without the plus and the spaces; the field adds both. The
        // full form has 17 characters, so the cursor stands at its end.
        QTest::newRow("starts with a given number") << "998901234567"
                                                    << ""
                                                    << ""
                                                    << "+998 90 123 45 67" << 17;
        QTest::newRow("nine digits") << ""
                                     << ""
                                     << "901234567"
                                     << "+998 90 123 45 67" << 17;
        // The code 998 and nine digits fill the number, so the final 8 changes neither the text
        // nor the cursor.
        QTest::newRow("tenth digit dropped") << ""
                                             << ""
                                             << "9012345678"
                                             << "+998 90 123 45 67" << 17;
        QTest::newRow("letters dropped") << ""
                                         << ""
                                         << "9a0"
                                         << "+998 90" << 7;
        // After 90123 the text is "+998 90 123" with the cursor at 11. Five steps left put it at
        // 6, right after the 9, so the 4 makes the digits 940123, which are grouped anew as 94 012
        // 3. The expected cursor, 13, is the end of the text and not the place after the typed 4.
        QTest::newRow("digit in the middle") << ""
                                             << ""
                                             << "90123<<<<<4"
                                             << "+998 94 012 3" << 13;
        // The digits are 998901, and each Backspace takes one digit however many spaces lie
        // between: four of them leave 99. The code can therefore be deleted like any other digits.
        QTest::newRow("delete back to +99") << ""
                                            << ""
                                            << "901\b\b\b\b"
                                            << "+99" << 3;
        // Four digits, 9989, against six Backspaces: the plus goes too, and the field may end up
        // empty without the prefix coming back.
        QTest::newRow("clear") << ""
                               << ""
                               << "9\b\b\b\b\b\b"
                               << "" << 0;
        // The field already holds "+998 " when the paste arrives, and the pasted code must not
        // appear twice.
        QTest::newRow("paste after the prefix") << ""
                                                << "+998901234567"
                                                << "\x16"
                                                << "+998 90 123 45 67" << 17;
        // A number with another country code replaces the prefix and keeps its own spaces and
        // dashes, 16 characters in all.
        QTest::newRow("paste a foreign number") << ""
                                                << "+7 999 123-45-67"
                                                << "\x16"
                                                << "+7 999 123-45-67" << 16;
        // Ctrl+A selects the old number, so the paste takes its place instead of being added to
        // 901.
        QTest::newRow("replace all by paste") << "901"
                                              << "998911112233"
                                              << "\x01\x16"
                                              << "+998 91 111 22 33" << 17;
    }
    void phoneFieldFormatsAsTyped()
    {
        QFETCH(QString, initial);
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        // Stands before the harness so that it is already there while the QML loads; the last
        // check of the test reads it.
        QmlWarnings catcher;
        QmlHarness qml;
        // Each edit makes a full round: onEdited stores the text in win.phone, and the field's
        // text is bound to that property. The starting number is put between single quotes in the
        // QML source, so a row must not contain a quote or a backslash.
        auto window =
            qml.show(QStringLiteral(
                         "import QtQuick\nimport Dorvexa.Ui\n"
                         "Window { id: win; property string phone; width: 400; height: 200\n"
                         "FormField { objectName: 'phone'; width: 300; label: 'Telefon raqam'; focus: true;\n"
                         "  text: win.phone; onEdited: t => win.phone = t;\n"
                         "  kind: 'phone'; startsWithCode: true; initialNumber: '%1' }\n}")
                         .arg(initial)
                         .toUtf8());
        QVERIFY(window);
        QQuickItem *phone = findItem(window.get(), QStringLiteral("phone"));
        QVERIFY(phone);
        // The text and the cursor are read from the inner input item, not from the FormField
        // around it.
        auto *field = phone->property("input").value<QQuickItem *>();
        QVERIFY(field);
        // Keys sent to the window go to the item that has focus, so playing them earlier would
        // lose them.
        QTRY_VERIFY(field->hasActiveFocus());
        // Set for rows with an empty clipboard too, so that no row sees the text of the row
        // before.
        QGuiApplication::clipboard()->setText(clipboard);
        play(window.get(), keys);
        QCOMPARE(field->property("text").toString(), text);
        QCOMPARE(window->property("phone").toString(), text);
        QCOMPARE(field->property("cursorPosition").toInt(), cursor);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void sortBarReportsKeyAndDirection_data()
    {
        QTest::addColumn<QString>("press"); // objectName or chip text
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ascending");
        // The bar starts at price, descending. The direction button keeps the key and reports the
        // other direction, so false becomes true.
        QTest::newRow("direction flips") << "sortDirection" << false << "price" << true;
        QTest::newRow("another key keeps direction") << "Nomi" << false << "name" << false;
        // A press on the chip already chosen is still reported, with the same key and direction.
        QTest::newRow("selected key again repeats") << "Narx" << false << "price" << false;
        QTest::newRow("chip by keyboard") << "Nomi" << true << "name" << false;
        QTest::newRow("direction by keyboard") << "sortDirection" << true << "price" << true;
    }
    void sortBarReportsKeyAndDirection()
    {
        QFETCH(QString, press);
        QFETCH(bool, byKeyboard);
        QFETCH(QString, key);
        QFETCH(bool, ascending);
        QmlWarnings catcher;
        QmlHarness qml;
        // gotAscending starts as false, which is also what several rows expect, so it is the count
        // that shows a report really came.
        auto window = qml.show(
            "import QtQuick\nimport Dorvexa.Ui\nWindow { width: 600; height: 100\n"
            "  property string gotKey; property bool gotAscending; property int count: 0\n"
            "  SortBar { objectName: 'bar'; width: parent.width; value: 'price'; ascending: false\n"
            "    onChanged: (key, ascending) => { gotKey = key; gotAscending = ascending; ++count } }\n}");
        QVERIFY(window);
        // Options can come from C++ as sortOption values.
        QObject *bar = findItem(window.get(), QStringLiteral("bar"));
        bar->setProperty("options", QVariantList{QVariant::fromValue(SortOption{"name", "Nomi"}),
                                                 QVariant::fromValue(SortOption{"price", "Narx"})});
        // Only the direction button is found by objectName. For "Nomi" and "Narx" this gives null,
        // and the chip is looked up by its text below.
        QQuickItem *target = findItem(window.get(), press);
        if (!target) {
            // The options were set only after the window was shown, so wait until the list counts
            // both before looking through its children.
            QTRY_VERIFY(findItem(window.get(), QStringLiteral("sortChips"))->property("count").toInt() == 2);
            const QList<QQuickItem *> chips = findItem(window.get(), QStringLiteral("sortChips"))
                                                  ->property("contentItem")
                                                  .value<QQuickItem *>()
                                                  ->childItems();
            for (QQuickItem *chip : chips) {
                if (chip->property("text").toString() == press)
                    target = chip;
            }
        }
        QVERIFY(target);
        if (byKeyboard) {
            // Space acts on the focused item, so the target must take focus first.
            target->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window.get(), Qt::Key_Space);
        } else {
            clickItem(window.get(), target);
        }
        QTRY_COMPARE(window->property("count").toInt(), 1);
        QCOMPARE(window->property("gotKey").toString(), key);
        QCOMPARE(window->property("gotAscending").toBool(), ascending);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void sortDirectionTipFollowsDirection()
    {
        QmlHarness qml;
        auto window = qml.show("import QtQuick\nimport Dorvexa.Ui\nWindow { width: 600; height: 100\n"
                               "  SortBar { objectName: 'bar'; ascending: true } }");
        QVERIFY(window);
        QQuickItem *button = findItem(window.get(), QStringLiteral("sortDirection"));
        QCOMPARE(button->property("tip").toString(), QStringLiteral("A→Z (o'suvchi)"));
        // The tip must follow a change made later, not only the value the bar was created with.
        findItem(window.get(), QStringLiteral("bar"))->setProperty("ascending", false);
        QCOMPARE(button->property("tip").toString(), QStringLiteral("Z→A (kamayuvchi)"));
    }

    // The bar stands in a screen that keeps what it reports; the picker opens
    // on the window's route stack.
    void dateRangeBarPicksPresetsAndCustomRanges()
    {
        QmlWarnings catcher;
        TestContext t;
        // The expected presets are all reckoned from this day, so the test gives the same results
        // whenever it runs. The clock is put in place before restart().
        t.clock = std::make_shared<FixedClock>(QDateTime(QDate(2024, 3, 13), QTime(15, 0))); // a Wednesday
        t.restart();
        QmlHarness qml;
        // The handler writes the reported range back to current, while pickCustom sets current
        // without going through the handler and so doesn't add to picks. The Navigator is attached
        // to a layer with an empty home screen, which makes the depth 1 before the picker opens.
        auto window = qml.show(
            "import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Core\nimport Dorvexa.Ui\n"
            "ApplicationWindow { width: 900; height: 600\n"
            "  property string gotLabel; property date gotStart; property date gotEnd; property int picks: "
            "0\n"
            "  function pickCustom() { bar.current = DateRanges.custom(new Date(2024, 2, 3), new Date(2024, "
            "2, 7)) }\n"
            "  Item { id: layer; anchors.fill: parent; Component.onCompleted: Navigator.attach(layer, home) "
            "}\n"
            "  Component { id: home; Item {} }\n"
            "  DateRangeBar { id: bar; objectName: 'bar'; width: parent.width\n"
            "    onChanged: range => { current = range; gotLabel = range.label; gotStart = range.start;\n"
            "                          gotEnd = range.end; ++picks } }\n}");
        QVERIFY(window);
        auto &nav = t->get<Navigator>();
        QQuickItem *custom = findItem(window.get(), QStringLiteral("customRangeChip"));
        QVERIFY(custom);
        QCOMPARE(custom->property("text").toString(), QStringLiteral("Oraliq"));
        // Today is selected from the start; presetChip1 is the chip that reports "Bugun" further
        // down.
        QVERIFY(findItem(window.get(), QStringLiteral("presetChip1"))->property("checked").toBool());

        clickItem(window.get(), findItem(window.get(), QStringLiteral("presetChip2")));
        QTRY_COMPARE(window->property("picks").toInt(), 1);
        QCOMPARE(window->property("gotLabel").toString(), QStringLiteral("Bu hafta"));
        QCOMPARE(window->property("gotStart").toDateTime(), local(2024, 3, 11));
        // The end of a range is the midnight after its last day. The week runs from Monday the
        // 11th through today, the 13th, so it ends at the start of the 14th.
        QCOMPARE(window->property("gotEnd").toDateTime(), local(2024, 3, 14));
        QVERIFY(findItem(window.get(), QStringLiteral("presetChip2"))->property("checked").toBool());

        // A custom range shows on the last chip, selected.
        QMetaObject::invokeMethod(window.get(), "pickCustom");
        // The label names the last day itself, the 7th, not the midnight that ends the range.
        QCOMPARE(custom->property("text").toString(), QString::fromUtf8("03.03 — 07.03"));
        QVERIFY(custom->property("checked").toBool());
        for (int i = 0; i < 4; ++i)
            QVERIFY(
                !findItem(window.get(), QStringLiteral("presetChip%1").arg(i))->property("checked").toBool());

        // Reopening the picker pre-selects exactly those days.
        clickItem(window.get(), custom);
        QTRY_VERIFY(findItem(window.get(), QStringLiteral("rangePicker")));
        // The home screen and the picker on top of it.
        QCOMPARE(nav.depth(), 2);
        QObject *picker = findItem(window.get(), QStringLiteral("rangePicker"));
        // Unlike the end of a range, endDay is the last day itself.
        QCOMPARE(picker->property("startDay").toDateTime(), local(2024, 3, 3));
        QCOMPARE(picker->property("endDay").toDateTime(), local(2024, 3, 7));
        QCOMPARE(findItem(window.get(), QStringLiteral("monthTitle"))->property("text").toString(),
                 QStringLiteral("March 2024"));

        // Keyboard: Enter starts a new range on the focused 3rd, two days
        // right and Enter ends it on the 5th.
        QTRY_VERIFY(findItem(window.get(), QStringLiteral("dayGrid"))->hasActiveFocus());
        // Both ends are already set, so this Enter doesn't extend the old range to a new end but
        // drops it and starts again.
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTest::keyClick(window.get(), Qt::Key_Right);
        QTest::keyClick(window.get(), Qt::Key_Right);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(findItem(window.get(), QStringLiteral("rangeSummary"))->property("text").toString(),
                 QString::fromUtf8("Mar 3 – Mar 5"));
        clickItem(window.get(), findItem(window.get(), QStringLiteral("saveRange")));
        QTRY_COMPARE(window->property("picks").toInt(), 2);
        QCOMPARE(window->property("gotLabel").toString(), QString::fromUtf8("03.03 — 05.03"));
        QCOMPARE(window->property("gotStart").toDateTime(), local(2024, 3, 3));
        // The 5th is the last day chosen, so the reported end is the start of the 6th.
        QCOMPARE(window->property("gotEnd").toDateTime(), local(2024, 3, 6));
        QCOMPARE(nav.depth(), 1);

        // Cancelling reports nothing.
        clickItem(window.get(), custom);
        QTRY_VERIFY(findItem(window.get(), QStringLiteral("cancelRange")));
        clickItem(window.get(), findItem(window.get(), QStringLiteral("cancelRange")));
        // Wait for the picker to leave the stack first; the count is then compared after the
        // cancel has taken effect.
        QTRY_COMPARE(nav.depth(), 1);
        QCOMPARE(window->property("picks").toInt(), 2);

        // Choosing a preset brings "Oraliq" back.
        clickItem(window.get(), findItem(window.get(), QStringLiteral("presetChip1")));
        QTRY_COMPARE(window->property("picks").toInt(), 3);
        QCOMPARE(window->property("gotLabel").toString(), QStringLiteral("Bugun"));
        QCOMPARE(custom->property("text").toString(), QStringLiteral("Oraliq"));
        QVERIFY(!custom->property("checked").toBool());
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // Clicks across a month boundary, and the first selectable day as a wall
    // for the keyboard.
    void rangePickerByMouseAndItsLimits()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        auto window =
            qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Ui\n"
                     "ApplicationWindow { width: 900; height: 600\n"
                     "  property var from; property var to\n"
                     "  function open(a, b) { picker.createObject(contentItem, {startDay: a, endDay: b}) }\n"
                     "  Component { id: picker; DateRangePickerDialog {} }\n}");
        QVERIFY(window);
        // The dialog is created straight in the window, without a Navigator. It opens with a
        // finished range of one day, 30 January.
        QMetaObject::invokeMethod(window.get(), "open", Q_ARG(QVariant, local(2024, 1, 30)),
                                  Q_ARG(QVariant, local(2024, 1, 30)));
        QObject *picker = findItem(window.get(), QStringLiteral("rangePicker"));
        QVERIFY(picker);
        // With both ends set, this click starts a new range on the 31st. Moving to the next month
        // keeps that start, so the click on day 2 closes the range at 31 January to 2 February.
        clickItem(window.get(), findItem(window.get(), QStringLiteral("day31")));
        clickItem(window.get(), findItem(window.get(), QStringLiteral("nextMonth")));
        QCOMPARE(findItem(window.get(), QStringLiteral("monthTitle"))->property("text").toString(),
                 QStringLiteral("February 2024"));
        clickItem(window.get(), findItem(window.get(), QStringLiteral("day2")));
        QCOMPARE(picker->property("startDay").toDateTime(), local(2024, 1, 31));
        QCOMPARE(picker->property("endDay").toDateTime(), local(2024, 2, 2));
        // A day before the start begins a new range.
        clickItem(window.get(), findItem(window.get(), QStringLiteral("day1")));
        // 1 February lies inside the finished range of 31 January to 2 February. The click makes
        // it the new start, and the end stays null until another day is chosen.
        QCOMPARE(picker->property("startDay").toDateTime(), local(2024, 2, 1));
        QVERIFY(picker->property("endDay").isNull());
        picker->deleteLater();
        // deleteLater() takes effect in the event loop. Without this wait the next lookup of
        // rangePicker could return the old dialog.
        QTRY_VERIFY(!findItem(window.get(), QStringLiteral("rangePicker")));

        QMetaObject::invokeMethod(window.get(), "open", Q_ARG(QVariant, local(2020, 1, 2)),
                                  Q_ARG(QVariant, local(2020, 1, 2)));
        picker = findItem(window.get(), QStringLiteral("rangePicker"));
        QVERIFY(picker);
        // January 2020 is the first month that can be shown, so there is no way back from it.
        QVERIFY(!findItem(window.get(), QStringLiteral("previousMonth"))->isEnabled());
        QTRY_VERIFY(findItem(window.get(), QStringLiteral("dayGrid"))->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_Left);
        QTest::keyClick(window.get(), Qt::Key_Left);
        QTest::keyClick(window.get(), Qt::Key_PageUp);
        // The first Left goes from the 2nd to the 1st; the second Left and the PageUp have nowhere
        // to go and leave the focus there.
        QCOMPARE(picker->property("focusDay").toDateTime(), local(2020, 1, 1));
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        // PageDown still works at the limit and keeps the day of the month: 1 January becomes 1
        // February.
        QCOMPARE(picker->property("focusDay").toDateTime(), local(2020, 2, 1));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

// Supplies main() with the application object the windows need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(UiKitInputTest)
#include "test_ui_kit_input.moc"
