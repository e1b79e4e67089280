/*
 * Loads small QML pages built on Dorvexa.Ui, drives them with simulated keys and clicks, and reads
 * the outcome back from item properties, the accessibility tree and a network request counter. A
 * page is a string put after kHeader and shown by a QmlHarness made inside the test; items are
 * then found by objectName. In the form field tests the window owns the value: a key changes the
 * input, onEdited reports it, the window stores it, and the text binding carries it back. Slots
 * ending in _data fill the rows that the slot of the same name fetches, one run per row.
 */
#include "accessibility_tree.h"
#include "qml_harness.h"

#include <QAccessible>
#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <atomic>

namespace {

// Counts every network request the QML engine makes.
class CountingNetwork : public QQmlNetworkAccessManagerFactory
{
public:
    // Overrides createRequest because get, head, post and the other calls of QNetworkAccessManager
    // go through this one virtual function, so a single override sees them.
    class Manager : public QNetworkAccessManager
    {
    public:
        explicit Manager(std::atomic<int> *count, QObject *parent)
            : QNetworkAccessManager(parent)
            , m_count(count)
        {
        }

    protected:
        QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
        {
            // Counts before the request is sent on, so a connection that is refused still counts.
            // The tests use a local address and need no answer from it.
            ++*m_count;
            return QNetworkAccessManager::createRequest(op, request, data);
        }

    private:
        // Points at the factory's counter, so requests made through different managers add up to
        // one total.
        std::atomic<int> *m_count;
    };

    // The engine calls this whenever it needs a manager, possibly from a worker thread. The given
    // parent owns the result, so nothing is deleted here.
    QNetworkAccessManager *create(QObject *parent) override { return new Manager(&requests, parent); }
    // Atomic because Qt may load pictures on another thread while the test thread reads the total.
    std::atomic<int> requests{0};
};

// QML wants its imports before the root object, so pages are appended to this text. The closing
// newline keeps the last import apart from the page that follows.
const QByteArray kHeader = "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
                           "import Dorvexa.Ui\n";

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. Each slot builds its own engine and window, so no page state passes from one test to
// the next.
class UiKitFieldsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Server text with markup reads literally and fetches nothing.
    void textLabelShowsMarkupAsText()
    {
        // Declared before the harness, so it already exists while the page loads and still exists
        // while the engine is torn down.
        QmlWarnings catcher;
        QmlHarness qml;
        CountingNetwork network;
        // Has to come before show(): a network manager the engine had already made would not be
        // replaced, and its requests would go uncounted.
        qml.engine.setNetworkAccessManagerFactory(&network);
        // The plain Label is the yardstick for the width check below. The ListRow sends the same
        // markup through a title and a subtitle, so the request count covers those as well.
        auto window =
            qml.show(kHeader + "ApplicationWindow { width: 600; height: 200\n"
                               "  property string name: '<b>x</b><img src=\"http://127.0.0.1:1/a.png\">'\n"
                               "  Column {\n"
                               "    TextLabel { objectName: 'label'; text: name }\n"
                               "    Label { objectName: 'plain'; text: name; textFormat: Text.PlainText }\n"
                               "    ListRow { objectName: 'row'; title: name; subtitle: name }\n"
                               "  }\n}");
        QVERIFY(window);
        QQuickItem *label = findItem(window.get(), QStringLiteral("label"));
        QQuickItem *plain = findItem(window.get(), QStringLiteral("plain"));
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(label->property("text").toString(),
                 QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:1/a.png\">"));
        // As wide as the characters themselves: no bold x, no picture box.
        QCOMPARE(label->implicitWidth(), plain->implicitWidth());
        // Equal widths would also hold if both labels were empty. The literal has 44 characters,
        // so a label that draws them all is easily wider than 20 letters x, while a lone x with a
        // picture box is not.
        QVERIFY(label->implicitWidth() >
                20 * QFontMetricsF(label->property("font").value<QFont>()).horizontalAdvance('x'));
        // Read before the rich text below exists, because that item raises the same counter on
        // purpose.
        QCOMPARE(network.requests.load(), 0);
        // The same text read as rich text would have fetched the picture:
        // the count is a real witness.
        QQmlComponent rich(&qml.engine);
        // Uses the same engine and therefore the same counting factory. The URL only gives the
        // inline source a name and a base for relative addresses.
        rich.setData("import QtQuick\nText { textFormat: Text.RichText; "
                     "text: '<img src=\"http://127.0.0.1:1/a.png\">' }",
                     QUrl(QStringLiteral("qrc:/test/Rich.qml")));
        // create() hands ownership to the caller, so the pointer must delete the item.
        std::unique_ptr<QObject> richText(rich.create());
        QVERIFY(richText);
        // setParentItem only places the item in the window's scene and does not take ownership, so
        // the unique_ptr stays the sole owner.
        qobject_cast<QQuickItem *>(richText.get())->setParentItem(window->contentItem());
        // Waits, since the picture may be requested only after control returns to the event loop.
        QTRY_VERIFY(network.requests.load() > 0);
        // Destroyed while the window is still alive, and before the warnings are cleared, so the
        // item can't report anything afterwards.
        richText.reset();
        catcher.warnings().clear(); // the refused picture is reported
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The label stays above the field once it holds text, names the input
    // for screen readers, and turns to the error colour with an error line.
    void formFieldKeepsItsLabel()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        // The first field makes a full round trip through win.name. The second has no binding and
        // serves only for the password button.
        auto window =
            qml.show(kHeader + "ApplicationWindow { id: win; property string name; width: 600; height: 400\n"
                               "  Column { width: 400\n"
                               "    FormField { objectName: 'name'; label: 'Ism'; helperText: 'To`liq ism'; "
                               "focus: true; text: win.name; onEdited: t => win.name = t }\n"
                               "    FormField { objectName: 'pin'; label: 'Parol'; kind: 'password' }\n"
                               "  }\n}");
        QVERIFY(window);
        QQuickItem *field = findItem(window.get(), QStringLiteral("name"));
        // The field exposes its inner text item as "input". Focus, echo mode and the accessible
        // interface are checked on that item and not on the field around it.
        auto *input = field->property("input").value<QQuickItem *>();
        QVERIFY(input);
        // Window activation arrives through the event loop. Keys sent before the input has the
        // focus would be lost, so typing has to wait for this.
        QTRY_VERIFY(input->hasActiveFocus());
        typeText(window.get(), QStringLiteral("Ali"));
        QCOMPARE(window->property("name").toString(), QStringLiteral("Ali"));
        QQuickItem *label = findItem(field, QStringLiteral("fieldLabel"));
        // Checked after typing on purpose: a label that acts as a placeholder would be gone by
        // now.
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->property("text").toString(), QStringLiteral("Ism"));
        QCOMPARE(QAccessible::queryAccessibleInterface(input)->text(QAccessible::Name),
                 QStringLiteral("Ism"));
        QQuickItem *helper = findItem(field, QStringLiteral("fieldHelper"));
        QCOMPARE(helper->property("text").toString(), QStringLiteral("To`liq ism"));

        // Taken before the error is set, so the check below compares against the field's own
        // normal colour and not a fixed value.
        const QColor calm = helper->property("color").value<QColor>();
        field->setProperty("errorText", QStringLiteral("Ism kiritilmagan"));
        // The error takes the place of the helper text in the same item, so the pointer found
        // earlier is still the right one.
        QCOMPARE(helper->property("text").toString(), QStringLiteral("Ism kiritilmagan"));
        QVERIFY(helper->property("color").value<QColor>() != calm);
        // Label and error line must share one colour. Together with the check above, this shows
        // that the label left the calm colour too.
        QCOMPARE(label->property("color"), helper->property("color"));

        // The program's own change reaches the input too.
        window->setProperty("name", QStringLiteral("Vali"));
        // Proves that the text binding survived the typing. Had the edit overwritten it, the input
        // would still read "Ali" here.
        QCOMPARE(input->property("text").toString(), QStringLiteral("Vali"));

        // Show and hide the password.
        QQuickItem *pin = findItem(window.get(), QStringLiteral("pin"));
        auto *pinInput = pin->property("input").value<QQuickItem *>();
        QCOMPARE(pinInput->property("echoMode").toInt(), 2); // TextInput.Password
        QCOMPARE(pinInput->property("passwordCharacter").toString(), QStringLiteral("•"));
        // The same button works both ways, so it is clicked once to show the password and once
        // more to hide it. The lookup starts at pin, which keeps it inside this field.
        clickItem(window.get(), findItem(pin, QStringLiteral("showPassword")));
        // 0 is TextInput.Normal, where the characters are drawn as typed.
        QCOMPARE(pinInput->property("echoMode").toInt(), 0);
        clickItem(window.get(), findItem(pin, QStringLiteral("showPassword")));
        QCOMPARE(pinInput->property("echoMode").toInt(), 2);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The caption sits above the box and names it; the hint shows while
    // nothing is chosen; a pick hands back the entry's value, or its text
    // for plain texts.
    void choiceFieldShowsItsCaptionAndHandsTheValue()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        // Both fields write to the same "got". The first has objects with a text and a value role,
        // the second bare strings, so the two forms of pick are told apart by what arrives there.
        auto window = qml.show(
            kHeader + "ApplicationWindow { id: win; property var got; width: 600; height: 400\n"
                      "  Column { width: 400\n"
                      "    ChoiceField { objectName: 'kind'; width: parent.width; label: 'Turi'; hint: 'Tanlang'\n"
                      "      textRole: 'text'; valueRole: 'value'; currentIndex: -1\n"
                      "      model: [{ text: 'Mijoz', value: 'CUSTOMER' }, { text: 'Yetkazib beruvchi', value: 'SUPPLIER' }]\n"
                      "      onChosen: value => win.got = value }\n"
                      "    ChoiceField { objectName: 'plain'; width: parent.width; model: ['Sana', 'Summa']\n"
                      "      onChosen: value => win.got = value }\n"
                      "  }\n}");
        QVERIFY(window);
        QQuickItem *kind = findItem(window.get(), QStringLiteral("kind"));
        QQuickItem *caption = findItem(kind, QStringLiteral("choiceLabel"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Turi"));
        // With currentIndex at -1 no entry is selected, so the hint stands in as the displayed
        // text.
        QCOMPARE(kind->property("displayText").toString(), QStringLiteral("Tanlang"));
        auto *background = kind->property("background").value<QQuickItem *>();
        // The box has to begin at or below the caption's bottom edge, otherwise the two would
        // overlap.
        QVERIFY(background->y() >= caption->y() + caption->height());
        QCOMPARE(QAccessible::queryAccessibleInterface(kind)->text(QAccessible::Name), QStringLiteral("Turi"));

        // Setting the index from code doesn't count as a user's pick, so the signal is emitted by
        // hand afterwards. The index goes first so that the field already stands on the entry:
        // index 1 gives the value "SUPPLIER" and shows "Yetkazib beruvchi".
        kind->setProperty("currentIndex", 1);
        QMetaObject::invokeMethod(kind, "activated", Q_ARG(int, 1));
        QCOMPARE(window->property("got").toString(), QStringLiteral("SUPPLIER"));
        QCOMPARE(kind->property("displayText").toString(), QStringLiteral("Yetkazib beruvchi"));

        // No caption: no room kept for one.
        QQuickItem *plain = findItem(window.get(), QStringLiteral("plain"));
        QVERIFY(!findItem(plain, QStringLiteral("choiceLabel"))->isVisible());
        // The fields differ in height by the room for the caption, so the one without a label must
        // be the lower.
        QVERIFY(plain->height() < kind->height());
        plain->setProperty("currentIndex", 1);
        QMetaObject::invokeMethod(plain, "activated", Q_ARG(int, 1));
        // "got" still held "SUPPLIER" from the first field, so finding "Summa" shows that the
        // second field reported its own pick.
        QCOMPARE(window->property("got").toString(), QStringLiteral("Summa"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A screen reader hears a password field's label and reads what the
    // screen shows of it: the mask while hidden, the text once the user shows
    // it. Other fields read as Qt reads them.
    void secretFieldReadsAsItsMask_data()
    {
        // "masked" is the expected result: true just for the password row where the show button is
        // not clicked. The text row leaves "show" false because such a field offers no button to
        // click.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("masked");
        QTest::newRow("password") << "password" << false << true;
        QTest::newRow("password shown") << "password" << true << false;
        QTest::newRow("text") << "text" << false << false;
    }
    void secretFieldReadsAsItsMask()
    {
        QFETCH(QString, kind);
        QFETCH(bool, show);
        QFETCH(bool, masked);
        QmlWarnings catcher;
        // Made before the harness and kept to the end of the test, so it is in place while the
        // page and its items are created.
        const a11y::Reader reader;
        QmlHarness qml;
        // The kind from the row is pasted between single quotes as a QML string, so it must not
        // contain a quote itself.
        auto window = qml.show(kHeader +
                               "ApplicationWindow { id: win; property string value; width: 600; "
                               "height: 400\n  FormField { objectName: 'field'; width: 400; "
                               "label: 'Parol'; focus: true; text: win.value; "
                               "onEdited: t => win.value = t; kind: '" +
                               kind.toUtf8() + "' }\n}");
        QVERIFY(window);
        QQuickItem *field = findItem(window.get(), QStringLiteral("field"));
        auto *input = field->property("input").value<QQuickItem *>();
        QTRY_VERIFY(input->hasActiveFocus());
        const QString secret = QStringLiteral("s3cr3t");
        typeText(window.get(), secret);
        QCOMPARE(window->property("value").toString(), secret);
        // Clicked after typing, so this also shows that revealing the password keeps the text
        // already entered.
        if (show)
            clickItem(window.get(), findItem(field, QStringLiteral("showPassword")));
        // What Qt does to a hidden field when a reader attaches.
        if (input->property("echoMode").toInt() != 0)
            for (QObject *c : input->children())
                if (c->inherits("QQuickAccessibleAttached"))
                    c->setProperty("passwordEdit", true);

        // Queried only after the echo mode and the passwordEdit flag are settled, so the reads
        // below see the final state.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(input);
        // Both pointers are used below. QVERIFY leaves the test when one is null, so nothing is
        // dereferenced.
        QVERIFY(iface && iface->textInterface());
        // The role stays that of a text edit even when masked; the password nature shows only in
        // the state flag.
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Parol"));
        QCOMPARE(iface->state().passwordEdit, masked);
        const QString value = iface->text(QAccessible::Value);
        QAccessibleTextInterface *text = iface->textInterface();
        // The mask keeps the length: "s3cr3t" has six characters, and a reader must count six
        // whether it is hidden or shown.
        QCOMPARE(text->characterCount(), int(secret.size()));
        // A reader can fetch the content through the value or through the text interface. Both
        // ways must agree, or one of them could speak what the other hides.
        QCOMPARE(text->text(0, text->characterCount()), value);
        if (masked) {
            QCOMPARE(value, input->property("displayText").toString());
            // Looks for each character by itself, so a mask that leaves even one typed letter in
            // place fails.
            for (const QChar c : secret)
                QVERIFY2(!value.contains(c), qPrintable(value));
            int start = 0;
            int end = 0;
            // Reading by word is a separate route to the content. Offset 2 is the "c" of "s3cr3t",
            // so an unmasked answer would contain it. The call demands start and end, but their
            // values aren't used.
            QVERIFY(!text->textAtOffset(2, QAccessible::WordBoundary, &start, &end).contains(u'c'));
        } else {
            QCOMPARE(value, secret);
        }
        // In the tree where a reader walks: under the window, with the
        // show button inside.
        const QList<a11y::Node> edits = a11y::shownOf(window.get(), QAccessible::EditableText);
        // Exactly one edit may appear, so the field and its inner input are not announced twice.
        // The check also guards first() below, which needs a list that isn't empty.
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().name, QStringLiteral("Parol"));
        // The button's name changes with its state, so the test adds up both names. A password
        // field must give one in total, whichever state it is in, and a text field none.
        QCOMPARE(a11y::named(window.get(), QStringLiteral("Parolni ko'rsatish")).size() +
                     a11y::named(window.get(), QStringLiteral("Parolni yashirish")).size(),
                 kind == QLatin1String("password") ? 1 : 0);
        // Walks up and back down: the parent must list this interface among its children.
        // indexOfChild gives -1 when it doesn't, and a reader moving through the tree would then
        // lose the field.
        QVERIFY(iface->parent() && iface->parent()->indexOfChild(iface) >= 0);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void formFieldKinds_data()
    {
        // "settings" is a piece of QML pasted into the FormField, so a row can set several
        // properties, parted by semicolons.
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // Then the program sets the state while the field has the focus.
        QTest::addColumn<QString>("programText");
        // Typing 1a2,5.3 drops the letter, keeps the comma as the first separator and drops the
        // later dot, which leaves 12,53. The program's 7.5 uses a dot and must arrive unchanged.
        QTest::newRow("number keeps digits and one separator") << "kind: 'number'"
                                                               << "1a2,5.3"
                                                               << "12,53"
                                                               << "7.5";
        // The nine typed digits are grouped 2-3-2-2 behind the country code. The program's text is
        // already formatted and must not get a second code.
        QTest::newRow("phone formats") << "kind: 'phone'; startsWithCode: true"
                                       << "901234567"
                                       << "+998 90 123 45 67"
                                       << "+998 91 111 22 33";
        // Even without startsWithCode the typed 90 gains the code. The empty program text checks
        // that a focused field can be cleared and doesn't put the code back.
        QTest::newRow("phone without the code") << "kind: 'phone'"
                                                << "90"
                                                << "+998 90"
                                                << "";
        // The \r is this table's mark for the Return key, which the field stores as \n.
        QTest::newRow("multi-line keeps lines") << "kind: 'multiline'"
                                                << "a\rb"
                                                << "a\nb"
                                                << "x\ny";
        // The fourth key is refused, so abcd stops at abc.
        QTest::newRow("length limit") << "maximumLength: 3"
                                      << "abcd"
                                      << "abc"
                                      << "xy";
    }
    void formFieldKinds()
    {
        QFETCH(QString, settings);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, programText);
        QmlWarnings catcher;
        QmlHarness qml;
        auto window = qml.show(kHeader +
                               "ApplicationWindow { id: win; property string value; width: 600; height: 400\n"
                               "  FormField { objectName: 'field'; width: 400; label: 'Qiymat'; focus: true; "
                               "text: win.value; onEdited: t => win.value = t; " +
                               settings.toUtf8() + " }\n}");
        QVERIFY(window);
        QQuickItem *field = findItem(window.get(), QStringLiteral("field"));
        auto *input = field->property("input").value<QQuickItem *>();
        QTRY_VERIFY(input->hasActiveFocus());
        // Keys go out one by one, so each edit makes the whole trip to the window and back before
        // the next key. toLatin1 yields 0 for characters outside Latin-1, so rows have to stay
        // within it.
        for (const QChar c : typed) {
            if (c == QLatin1Char('\r'))
                QTest::keyClick(window.get(), Qt::Key_Return);
            else
                QTest::keyClick(window.get(), c.toLatin1());
        }
        // The window and the input are compared with the same text, because formatting applied to
        // just one of them would leave the two out of step.
        QCOMPARE(window->property("value").toString(), text);
        QCOMPARE(input->property("text").toString(), text);
        window->setProperty("value", programText);
        // Confirms that the focus is still held, so the next check can't pass merely because the
        // field refreshed on losing it.
        QVERIFY(input->hasActiveFocus());
        QCOMPARE(input->property("text").toString(), programText);
        // The program's change must not come back through onEdited in another form and overwrite
        // what the window was given.
        QCOMPARE(window->property("value").toString(), programText);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The box shows what the page kept of an edit, not what was typed.
    void formFieldShowsWhatThePageKept_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("kept");
        // The window's value never changes here, so its binding sends no update. The field has to
        // put the old text back itself, or it would go on showing "ali".
        QTest::newRow("refused") << "onEdited: t => {}"
                                 << "";
        // The page stores each edit in capitals: "a" becomes "A", then "Al" becomes "AL", and the
        // last key gives "ALI".
        QTest::newRow("changed") << "onEdited: t => win.value = t.toUpperCase()"
                                 << "ALI";
        QTest::newRow("multi-line refused") << "kind: 'multiline'; onEdited: t => {}"
                                            << "";
    }
    void formFieldShowsWhatThePageKept()
    {
        QFETCH(QString, settings);
        QFETCH(QString, kept);
        QmlHarness qml;
        auto window =
            qml.show(kHeader +
                     "ApplicationWindow { id: win; property string value; width: 600; height: 400\n"
                     "  FormField { objectName: 'field'; width: 400; focus: true; text: win.value; " +
                     settings.toUtf8() + " }\n}");
        QVERIFY(window);
        auto *input =
            findItem(window.get(), QStringLiteral("field"))->property("input").value<QQuickItem *>();
        QTRY_VERIFY(input->hasActiveFocus());
        typeText(window.get(), QStringLiteral("ali"));
        // The first check tells what the page stored and the second what the user sees; the row
        // demands the same text for both.
        QCOMPARE(window->property("value").toString(), kept);
        QCOMPARE(input->property("text").toString(), kept);
    }

    // The overlay takes clicks meant for what it covers; the bar beside it
    // stays live.
    void busyOverlayBlocksWhatItCovers()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        // The overlay is declared after the body button, so as a later sibling it lies on top and
        // gets the mouse first. The tool bar is the window's header and lies outside the Item that
        // holds the overlay.
        auto window = qml.show(
            kHeader +
            "ApplicationWindow { width: 600; height: 400\n"
            "  property int barClicks: 0; property int bodyClicks: 0\n"
            "  header: ToolBar { Button { objectName: 'barButton'; text: 'Orqaga'; "
            "onClicked: ++barClicks } }\n"
            "  Item { anchors.fill: parent\n"
            "    Button { objectName: 'bodyButton'; text: 'Saqlash'; onClicked: ++bodyClicks }\n"
            "    BusyOverlay { objectName: 'overlay'; running: true; text: 'Saqlanmoqda'; dim: 0.5 }\n"
            "  }\n}");
        QVERIFY(window);
        QQuickItem *overlay = findItem(window.get(), QStringLiteral("overlay"));
        QVERIFY(overlay);
        QCOMPARE(findItem(window.get(), QStringLiteral("busyText"))->property("text").toString(),
                 QStringLiteral("Saqlanmoqda"));
        // Colour channels are stored as whole numbers, so 0.5 can't be kept exactly and a small
        // tolerance is needed.
        QVERIFY(qAbs(overlay->property("color").value<QColor>().alphaF() - 0.5) < 0.01);
        clickItem(window.get(), findItem(window.get(), QStringLiteral("bodyButton")));
        clickItem(window.get(), findItem(window.get(), QStringLiteral("barButton")));
        // The bar's count of 1 shows that clicks do arrive, so the body's 0 is the overlay's
        // doing.
        QCOMPARE(window->property("bodyClicks").toInt(), 0);
        QCOMPARE(window->property("barClicks").toInt(), 1);

        overlay->setProperty("running", false);
        // The same click as before now counts, which rules out that the first one simply missed
        // the button.
        clickItem(window.get(), findItem(window.get(), QStringLiteral("bodyButton")));
        QCOMPARE(window->property("bodyClicks").toInt(), 1);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // Light and dark give the roles different values; `tint` keeps the colour.
    void themeRolesFollowTheMode()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        // The handler assigns plain snapshots, so the light values stay put when Theme.dark flips.
        // It sets dark back to false at the end, so "wash", which is a live binding, is read in
        // light mode.
        auto window =
            qml.show(kHeader + "Window {\n"
                               "  property color lightSurface; property color darkSurface\n"
                               "  property color lightText; property color darkText\n"
                               "  property color wash: Theme.tint(Theme.primary, 0.25)\n"
                               "  Component.onCompleted: {\n"
                               "    lightSurface = Theme.surface; lightText = Theme.textOnSurface;\n"
                               "    Theme.dark = true;\n"
                               "    darkSurface = Theme.surface; darkText = Theme.textOnSurface;\n"
                               "    Theme.dark = false }\n}");
        QVERIFY(window);
        // Gives an invalid colour for a misspelt name, so the names must match the page's
        // properties exactly.
        const auto color = [&](const char *name) { return window->property(name).value<QColor>(); };
        // Compares lightness and not exact colours, so the palette can be tuned as long as dark
        // surfaces stay darker and the text on them lighter.
        QVERIFY(color("lightSurface").lightness() > color("darkSurface").lightness());
        QVERIFY(color("lightText").lightness() < color("darkText").lightness());
        // rgb() leaves the alpha out, so this checks the hue alone and the next line checks the
        // transparency.
        QCOMPARE(color("wash").rgb(), QColor(QStringLiteral("#039BE5")).rgb());
        QVERIFY(qAbs(color("wash").alphaF() - 0.25) < 0.01);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The embedded icon font keeps every icon the sources name, whether a
    // page writes it, picks it in a binding or gets it from C++: it draws as
    // one square glyph. A name the font lacks draws as its letters.
    void iconsDrawAsOneGlyph_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("icon");
        // The first three rows differ in how the sources use the name; here they all take the same
        // path, as a literal in the page.
        QTest::newRow("written in a page") << "point_of_sale" << true;
        QTest::newRow("picked in a binding") << "visibility_off" << true;
        QTest::newRow("handed over by C++") << "task_alt" << true;
        QTest::newRow("not an icon") << "no_such_icon_here" << false;
    }

    void iconsDrawAsOneGlyph()
    {
        QFETCH(QString, name);
        QFETCH(bool, icon);
        QmlWarnings catcher;
        QmlHarness qml;
        auto window = qml.show(kHeader +
                               "Window { width: 400; height: 100\n"
                               "  Icon { objectName: 'icon'; name: '" +
                               name.toUtf8() + "'; size: 24 }\n}");
        QVERIFY(window);
        QQuickItem *item = findItem(window.get(), QStringLiteral("icon"));
        QVERIFY(item);
        // A 24 pixel icon may be up to 26 wide, which leaves room for rounding. The unknown name
        // has 17 letters and must exceed 72, so the two cases can't be confused. The width of a
        // real icon is polled, so it may settle a little later.
        if (icon)
            QTRY_VERIFY2(item->implicitWidth() > 0 && item->implicitWidth() <= 26,
                         qPrintable(QString::number(item->implicitWidth())));
        else
            QVERIFY(item->implicitWidth() > 3 * 24);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The name starts with two spaces, so the letter must come from the first visible character
    // and be capitalised: "  vali" gives "V".
    void avatarShowsTheInitialWithoutAPicture()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        auto window = qml.show(kHeader + "ApplicationWindow { width: 300; height: 200\n"
                                         "  Avatar { objectName: 'avatar'; name: '  vali' }\n}");
        QVERIFY(window);
        QQuickItem *avatar = findItem(window.get(), QStringLiteral("avatar"));
        QCOMPARE(findItem(avatar, QStringLiteral("avatarLetter"))->property("text").toString(),
                 QStringLiteral("V"));
        // Clearing the name on the live item checks both the fallback sign and that the letter
        // follows later changes.
        avatar->setProperty("name", QString());
        QCOMPARE(findItem(avatar, QStringLiteral("avatarLetter"))->property("text").toString(),
                 QStringLiteral("?"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

// Supplies main() for this test class. As the class is declared in a .cpp file, its generated
// meta-object code has to be included below it.
QTEST_MAIN(UiKitFieldsTest)
#include "test_ui_kit_fields.moc"
