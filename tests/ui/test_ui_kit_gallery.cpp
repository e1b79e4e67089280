/*
 * Tests how three kit controls deal with their owner, then renders a page of components through
 * screenshotsInBothThemes. The controls report and the page decides: the search box emits steps
 * and asks a pick function, and the segmented button sends the chosen value while its owner sets
 * the current one. The pages keep the outcome in window properties, which the tests read after
 * sending keys or clicks. Warnings raised on the way are collected, and a test passes only if none
 * remain.
 */
#include "qml_harness.h"
#include "test_context.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

namespace {

// A search box over a list whose steps and picks are counted.
const char *kSearchPage = R"(
import QtQuick
import QtQuick.Controls
import Dorvexa.Ui
ApplicationWindow {
    width: 400; height: 300
    property int position: 0
    property int picks: 0
    property bool takesEnter: true
    property int passedKeys: 0
    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => { passedKeys++; event.accepted = true; }
        SearchField {
            objectName: "search"
            width: 300
            focus: true
            placeholderText: "Qidirish"
            onStepped: delta => position += delta
            pick: () => { picks++; return takesEnter; }
        }
    }
})";

// Every component of the kit this gallery shows, for the pictures.
const char *kGallery = R"(
Pane {
    anchors.fill: parent
    padding: 0
    Column {
        anchors.fill: parent
        spacing: Theme.gap
        AppBar {
            width: parent.width
            title: "Kit"
            backVisible: true
            AppBarAction { label: "Yangilash"; iconName: "refresh" }
            AppBarAction { label: "Chop etish"; iconName: "print"; enabled: false }
            AppBarAction { label: "Yopish"; iconName: "close"; iconColor: Theme.error }
        }
        Row {
            x: Theme.pagePadding
            spacing: Theme.pagePadding
            Column {
                spacing: Theme.gap
                SearchField { width: 320; placeholderText: "Mahsulot qidirish..." }
                SearchField { width: 320; text: "Non" }
                SegmentedButton {
                    width: 320
                    options: [{ "label": "Chiqim", "value": "OUTGOING" },
                              { "label": "Kirim", "value": "INCOMING" }]
                    value: "OUTGOING"
                }
                Repeater {
                    model: [
                        { "name": "success", "fill": Theme.success, "text": Theme.textOnSuccess },
                        { "name": "warning", "fill": Theme.warning, "text": Theme.textOnWarning },
                        { "name": "error", "fill": Theme.error, "text": Theme.textOnError },
                        { "name": "info", "fill": Theme.info, "text": Theme.textOnInfo }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        width: 320
                        height: Theme.fieldHeight
                        radius: Theme.radius
                        color: modelData.fill
                        Label {
                            anchors.centerIn: parent
                            text: modelData.name
                            color: modelData.text
                            font.pixelSize: Theme.bodySize
                        }
                    }
                }
            }
            DatePickerDialog {
                width: 340
                height: 470
                firstDate: new Date(2024, 2, 5)
                lastDate: new Date(2024, 2, 28)
                day: new Date(2024, 2, 12)
            }
            Item {
                width: 300
                height: 470
                PickerSheet {
                    width: parent.width
                    title: "Ishlab chiqarilgan mamlakat"
                    key: "gallery"
                    placeholderText: "Mamlakat qidirish..."
                    picker: QtObject {
                        property string query
                        property int highlight: 1
                        property real rowHeight: 48
                        property ListModel rows: ListModel {
                            ListElement { name: "Xitoy"; code: "CN" }
                            ListElement { name: "Rossiya"; code: "RU" }
                            ListElement { name: "Turkiya"; code: "TR" }
                        }
                        signal chosen(var result)
                        function move(delta) { highlight += delta; }
                        function enter() { return false; }
                        function scrollTarget(y, h, total) { return -1; }
                    }
                    delegate: ItemDelegate {
                        required property int index
                        required property string name
                        width: ListView.view.width
                        height: 48
                        text: name
                        highlighted: index === 1
                    }
                }
            }
        }
    }
}
)";

} // namespace

// Each slot has its own engine and window, so counters and focus start afresh for every test and
// every data row.
class UiKitGalleryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Arrows step the list, Enter picks (passing on when not taken), Escape
    // clears the text and passes on once it is empty.
    void searchFieldKeys_data()
    {
        // The first three columns are what the test does, the last four what it expects
        // afterwards. "passedKeys" counts the key presses that the search box let through to the
        // scope around it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("takesEnter");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("picks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("passedKeys");
        // Two steps down and one up give 1 + 1 - 1 = 1. Nothing passes on, so the field keeps the
        // arrow keys to itself.
        QTest::newRow("down, down, up")
            << "no" << true << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1 << 0 << "no" << 0;
        // The Down key moves the position to 1, then Return calls pick once. It returns true, so
        // the key ends there and the typed text stays.
        QTest::newRow("enter picks") << "no" << true << QList<int>{Qt::Key_Down, Qt::Key_Return} << 1 << 1
                                     << "no" << 0;
        // Uses the keypad's Enter, a different key code from Return in the row above, so both are
        // covered. pick still runs and counts, but returns false, and the key goes on to the outer
        // scope.
        QTest::newRow("enter not taken passes on")
            << "" << false << QList<int>{Qt::Key_Enter} << 0 << 1 << "" << 1;
        // The first Escape finds "non" and clears it, the second finds nothing to clear and passes
        // on. That makes one passed key, not two.
        QTest::newRow("escape clears, then passes on")
            << "non" << true << QList<int>{Qt::Key_Escape, Qt::Key_Escape} << 0 << 0 << "" << 1;
    }
    // The page wraps the field in a FocusScope whose key handler counts and accepts what reaches
    // it. Qt Quick offers a key to the focused item first and then to its parents, so the scope
    // sees only keys the field didn't accept.
    void searchFieldKeys()
    {
        QFETCH(QString, typed);
        QFETCH(bool, takesEnter);
        QFETCH(QList<int>, keys);
        QFETCH(int, position);
        QFETCH(int, picks);
        QFETCH(QString, text);
        QFETCH(int, passedKeys);
        QmlWarnings catcher;
        QmlHarness qml;
        QString error;
        // The error text is taken along so that a page that fails to load says why in the test
        // output.
        auto window = qml.show(kSearchPage, &error);
        QVERIFY2(window, qPrintable(error));
        // Can be set after loading, because pick reads takesEnter each time it is called.
        window->setProperty("takesEnter", takesEnter);
        QQuickItem *search = findItem(window.get(), QStringLiteral("search"));
        search->forceActiveFocus();
        // Keys go to whatever has the focus, so the test waits until the field has it before
        // typing.
        QTRY_VERIFY(search->hasActiveFocus());
        typeText(window.get(), typed);
        // Checks the starting text before the special keys, so a later mismatch is down to those
        // keys and not to the typing.
        QCOMPARE(search->property("text").toString(), typed);
        for (int key : keys)
            QTest::keyClick(window.get(), Qt::Key(key));
        QCOMPARE(window->property("position").toInt(), position);
        QCOMPARE(window->property("picks").toInt(), picks);
        QCOMPARE(search->property("text").toString(), text);
        // Typed letters would be counted here too if the field let them through, so a 0 also
        // proves that it kept them.
        QCOMPARE(window->property("passedKeys").toInt(), passedKeys);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The label is the accessible name and the tooltip, which waits; a
    // disabled action greys its icon.
    void appBarActionNamesItself()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        QString error;
        // Two actions on one page, alike but for being enabled, so their icon colours can be
        // compared directly. The x of 100 moves the second one away from the first.
        auto window =
            qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Ui\n"
                     "ApplicationWindow { width: 300; height: 200\n"
                     "  AppBarAction { objectName: \"on\"; label: \"Yangilash\"; iconName: \"refresh\" }\n"
                     "  AppBarAction { objectName: \"off\"; x: 100; enabled: false; label: \"Chop etish\";"
                     " iconName: \"print\" }\n}",
                     &error);
        QVERIFY2(window, qPrintable(error));
        QQuickItem *on = findItem(window.get(), QStringLiteral("on"));
        QQuickItem *off = findItem(window.get(), QStringLiteral("off"));
        // ToolTip and Accessible are attached properties, which QObject::property can't look up by
        // a dotted name. QQmlProperty can, but it needs the item's QML context to resolve those
        // type names.
        const auto attached = [on](const char *name) { return QQmlProperty::read(on, name, qmlContext(on)); };
        QCOMPARE(attached("ToolTip.text").toString(), QStringLiteral("Yangilash"));
        // The delay is in milliseconds, so the tooltip appears after 0.6 seconds of hovering.
        QCOMPARE(attached("ToolTip.delay").toInt(), 600);
        QCOMPARE(attached("Accessible.name").toString(), QStringLiteral("Yangilash"));
        // Neither action sets an iconColor of its own, so the difference comes from the enabled
        // state.
        QVERIFY(on->property("iconColor").value<QColor>() != off->property("iconColor").value<QColor>());
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A segment click only reports; the owner's value decides which is on.
    void segmentedButtonIsControlled()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        QString error;
        // "follow" switches the owner's behaviour: while false, the handler only notes the pick;
        // once true, it also writes the value back to the button.
        auto window = qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Ui\n"
                               "ApplicationWindow { width: 400; height: 200\n"
                               "  property string picked\n"
                               "  property bool follow: false\n"
                               "  SegmentedButton { id: s; objectName: \"seg\"; width: 300; key: \"dir\"\n"
                               "    options: [{ \"label\": \"A\", \"value\": \"a\" }, { \"label\": \"B\", "
                               "\"value\": \"b\" }]\n"
                               "    value: \"a\"\n"
                               "    onChosen: v => { picked = v; if (follow) s.value = v; } }\n}",
                               &error);
        QVERIFY2(window, qPrintable(error));
        // A segment's objectName is the button's key, an underscore and the option's value, so key
        // "dir" with value "a" gives "dir_a".
        QQuickItem *a = findItem(window.get(), QStringLiteral("dir_a"));
        QQuickItem *b = findItem(window.get(), QStringLiteral("dir_b"));
        QVERIFY(a && b);
        QVERIFY(a->property("checked").toBool());
        clickItem(window.get(), b);
        QTRY_COMPARE(window->property("picked").toString(), QStringLiteral("b"));
        // Read after the pick has arrived, so the click was handled by then. A button that checked
        // itself on a click would already have moved on to b.
        QVERIFY(a->property("checked").toBool());
        QVERIFY(!b->property("checked").toBool());
        window->setProperty("follow", true);
        // The same click as before, so only the owner's answer differs. The selection now moves
        // because the handler assigned the new value.
        clickItem(window.get(), b);
        QTRY_VERIFY(b->property("checked").toBool());
        // Exactly one segment is on at a time: turning b on has to turn a off.
        QVERIFY(!a->property("checked").toBool());
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // Pictures of the kit in both looks.
    void galleryScreenshots()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        // kGallery holds just the root object, so the layouts import is handed over separately.
        // Its dates are fixed to keep the pictures the same from day to day; months count from 0,
        // so Date(2024, 2, 12) is 12 March 2024.
        screenshotsInBothThemes(qml, QStringLiteral("import QtQuick.Layouts"), QString::fromUtf8(kGallery),
                                QStringLiteral("kit-gallery"), {}, 620);
        // The slot compares no pictures itself. What it checks here is that drawing the components
        // raised no QML warning.
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

// Supplies main() for this class. The generated code included below is needed because the class
// with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(UiKitGalleryTest)
#include "test_ui_kit_gallery.moc"
