/*
 * Runs the app's real main window over a test container and drives it with synthetic keys and
 * clicks, checking routes, focus, the PIN lock, themes and the sign-in screen. The tests build a
 * TestContext first and a Window second, so the window goes away before the services it uses.
 * Input goes in through the window while the outcome is read from Navigator, from the lock
 * controller or from item properties. Navigator's depth counts the home route, so an app with
 * nothing pushed has depth 1. Whatever settles through animation or the event loop is waited for
 * with the QTRY macros.
 */
#include "app/app_theme.h"
#include "core/dialogs.h"
#include "core/navigator.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "session/app_lock_controller.h"
#include "platform/app_lifecycle.h"
#include "qml_harness.h"
#include "test_context.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The macro has to expand to a string literal, as it is joined with "/" at compile time. The pages
// come from disk, unlike the app's own QML, which is loaded from resources.
QUrl testPage(const char *name)
{
    return QUrl::fromLocalFile(QStringLiteral(DORVEXA_TEST_QML "/") + QLatin1String(name));
}

// The real window over a test container.
struct Window
{
    // The container is attached and the import path added before load(), because the window's QML
    // is created during that call. If loading fails there is no root object: value(0) then gives
    // null and window stays null, where at(0) would be out of range.
    explicit Window()
    {
        dorvexa::testing::attachContainer(engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/App/Main.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    }
    // Searches the visual tree below the window's content by name. The result can be null, so a
    // test that is not sure of the item has to check it.
    QQuickItem *find(const QString &name) const { return findItem(window->contentItem(), name); }
    QPoint centre(QQuickItem *item) const
    {
        // Takes the middle in the item's own coordinates and maps it to the window. An item of 100
        // by 40 whose corner is at (10, 20) gives (60, 40).
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    bool lockShown() const
    {
        // The gate is looked up among the window's QObject children by object name, not among the
        // visual items as find() does. Its "opened" can lag behind the controller's locked(), so
        // tests wait for it.
        return window->findChild<QObject *>("appLockGate")->property("opened").toBool();
    }
    // The place is worked out at the moment of the call, so the item must already be laid out. The
    // click goes to the window at that point, and whatever lies on top there gets it, which is
    // what the lock tests rely on.
    void click(QQuickItem *item) const { QTest::mouseClick(window, Qt::LeftButton, {}, centre(item)); }

    // The engine owns the window it loaded, so the pointer below must not be used once the engine
    // is gone.
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

// The text item a control draws its text with.
QQuickItem *drawnText(QQuickItem *item)
{
    // Goes depth first and returns the first text item that has something to show; an empty one is
    // passed over, though its children are still searched. The class is matched by name because
    // QQuickText is not part of Qt's public headers. The result is null when nothing is drawn, and
    // the item passed in must not be null.
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = drawnText(child))
            return found;
    return nullptr;
}

// Presses and releases one key per char, so it suits plain ASCII. The keys go to the window, which
// hands them to whichever item has the focus.
void type(QWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Sends the events itself instead of using QTest::keyClick(), which does not tell whether the key
// was taken. sendEvent() returns after delivery, so the press already carries the answer. With
// autoRepeat set, the press counts as a key being held down.
bool sendKey(QWindow *window, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(window, &release);
    return press.isAccepted();
}
} // namespace

// Each test makes its own context and window, so routes, PIN and theme set by one do not reach the
// next.
class KassaAppTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The number after the colon is cast to Navigator::Kind. "handled" and "depthAfter" are
    // separate because a page may refuse to close: Escape is then taken although the depth stays
    // at 2. With the home route alone Escape is left unhandled and the depth stays at 1.
    void escapeClosesTheTopRouteOnly_data()
    {
        QTest::addColumn<QStringList>("routes"); // file:kind, bottom first
        QTest::addColumn<int>("depthAfter");
        QTest::addColumn<bool>("handled");
        QTest::newRow("home route only") << QStringList() << 1 << false;
        QTest::newRow("dialog") << QStringList{"FieldDialog.qml:1"} << 1 << true;
        QTest::newRow("sheet over a page")
            << QStringList{"ProbePage.qml:0", "FieldDialog.qml:2"} << 2 << true;
        QTest::newRow("page") << QStringList{"ProbePage.qml:0"} << 1 << true;
        QTest::newRow("page that refuses") << QStringList{"GuardedPage.qml:0"} << 2 << true;
        QTest::newRow("guard function refuses") << QStringList{"GuardFunctionPage.qml:0"} << 2 << true;
    }
    void escapeClosesTheTopRouteOnly()
    {
        QFETCH(QStringList, routes);
        QFETCH(int, depthAfter);
        QFETCH(bool, handled);
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto &nav = t->get<Navigator>();
        // The tasks are kept and not awaited: the routes have to stay open while the key is sent.
        std::vector<QCoro::Task<QVariant>> open;
        for (const QString &r : routes) {
            const auto parts = r.split(':');
            // "FieldDialog.qml:2" becomes the page FieldDialog.qml pushed with kind 2, which is
            // how a row opens the same file as a dialog or as a sheet.
            open.push_back(nav.push(testPage(qPrintable(parts[0])), {}, Navigator::Kind(parts[1].toInt())));
        }
        // The extra one is the home route. A sheet over a page makes 2 + 1 = 3 here, and one
        // Escape leaves 2.
        QCOMPARE(nav.depth(), routes.size() + 1);
        QCOMPARE(sendKey(w.window, Qt::Key_Escape), handled);
        QCOMPARE(nav.depth(), depthAfter);
    }

    // Holding Escape down closes one route; a focused field does not keep it.
    void heldEscapeClosesOneRoute()
    {
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        auto &nav = t->get<Navigator>();
        auto page = nav.push(testPage("ProbePage.qml"));
        auto dialog = nav.push(testPage("FieldDialog.qml"), {}, Navigator::Dialog);
        QTRY_VERIFY(w.find("field")->hasActiveFocus());
        QVERIFY(sendKey(w.window, Qt::Key_Escape));
        // The repeats must be neither accepted nor acted on. Home, page and dialog make 3 routes;
        // the first press leaves 2, and a repeat that got through would close the page and leave
        // 1.
        QVERIFY(!sendKey(w.window, Qt::Key_Escape, true));
        QVERIFY(!sendKey(w.window, Qt::Key_Escape, true));
        QCOMPARE(nav.depth(), 2);
    }

    void scrimTapClosesDialogPolitely()
    {
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto &nav = t->get<Navigator>();
        auto dialog = nav.push(testPage("FieldDialog.qml"), {}, Navigator::Dialog);
        QQuickItem *field = w.find("field");
        // A click inside the dialog must not count as one on the scrim, so the depth stays at 2.
        // The point (5, 5) used next is in the window's corner, outside the dialog.
        QTest::mouseClick(w.window, Qt::LeftButton, {}, w.centre(field));
        QCOMPARE(nav.depth(), 2);
        QTest::mouseClick(w.window, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(nav.depth(), 1);
    }

    void qmlPushResolvesWithPopValue()
    {
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto &nav = t->get<Navigator>();
        auto page = nav.push(testPage("ProbePage.qml"));
        // Kept from before the dialog opens, since topItem() gives the dialog afterwards while the
        // result is written on the page.
        QQuickItem *probe = nav.topItem();
        QMetaObject::invokeMethod(probe, "openDialog");
        QCOMPARE(nav.depth(), 3);
        QCOMPARE(nav.topItem()->property("text").toString(), QStringLiteral("x"));
        nav.pop(QStringLiteral("done"));
        // The value given to pop() reaches the QML caller through the event loop, so it is waited
        // for.
        QTRY_COMPARE(probe->property("result").toString(), QStringLiteral("done"));

        QMetaObject::invokeMethod(probe, "openInline");
        QCOMPARE(nav.routes().last().kind, Navigator::Sheet);
        QCOMPARE(nav.topItem()->property("label").toString(), QStringLiteral("inline"));
        QVERIFY(sendKey(w.window, Qt::Key_Escape));
        // Escape closes the sheet without a value, so the caller gets null; "done" from the first
        // push must not remain.
        QTRY_VERIFY(probe->property("result").isNull());
    }

    // A tap that no control takes ends text editing; one on the field keeps it.
    // Pages hear when another page comes over them and leaves again.
    void pagesHearWhenCoveredAndUncovered()
    {
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto &nav = t->get<Navigator>();
        // Attached once the home route is in place, so the signals counted are those of the pushes
        // and pops below.
        QSignalSpy covered(&nav, &Navigator::pageCovered);
        QSignalSpy uncovered(&nav, &Navigator::pageUncovered);
        QQuickItem *home = nav.topItem();
        auto a = nav.push(testPage("ProbePage.qml"));
        QQuickItem *first = nav.topItem();
        auto b = nav.push(testPage("GuardFunctionPage.qml"));
        // A sheet leaves the page beneath uncovered, so opening it adds no signal and the pop()
        // that closes it adds none either. The two signals of each kind come from the two pages
        // alone.
        auto sheet = nav.push(testPage("FieldDialog.qml"), {}, Navigator::Sheet);
        nav.pop();
        // Removes both pages, and the signals arrive from the top down: first the lower page, then
        // home. The guard that turns Escape down in the table above does not hold the page back
        // here.
        nav.popToFirst();
        QCOMPARE(covered.size(), 2);
        QCOMPARE(covered.at(0).at(0).value<QQuickItem *>(), home);
        QCOMPARE(covered.at(1).at(0).value<QQuickItem *>(), first);
        QCOMPARE(uncovered.size(), 2);
        QCOMPARE(uncovered.at(0).at(0).value<QQuickItem *>(), first);
        QCOMPARE(uncovered.at(1).at(0).value<QQuickItem *>(), home);
    }

    // The route the window opens with is in place at its first frame, so the
    // first screen shows with the window; routes pushed later fade in.
    void theFirstRouteShowsWithTheWindowLaterOnesFadeIn()
    {
        TestContext t;
        Window w;
        auto &nav = t->get<Navigator>();
        // The item's parent is the frame around the route, which carries the opacity and the
        // "entered" flag. It is looked at before waiting for the window to be exposed, as the
        // point is that nothing is left to fade in by then.
        auto *home = qobject_cast<QQuickItem *>(nav.topItem()->parent());
        QVERIFY(home);
        QCOMPARE(home->opacity(), 1.0);
        QVERIFY(home->property("entered").toBool());
        QVERIFY(QTest::qWaitForWindowExposed(w.window));

        auto pushed = nav.push(testPage("ProbePage.qml"));
        auto *frame = qobject_cast<QQuickItem *>(nav.topItem()->parent());
        QVERIFY(frame && frame != home);
        // Checked straight after push(), before the event loop runs again: waiting here would let
        // the fade move on. "entered" turns true later, and the opacity must be 1 by then.
        QVERIFY(frame->opacity() < 1.0);
        QVERIFY(!frame->property("entered").toBool());
        QTRY_VERIFY(frame->property("entered").toBool());
        QCOMPARE(frame->opacity(), 1.0);
    }

    void tapOutsideTheFieldEndsEditing_data()
    {
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<bool>("onField");
        QTest::newRow("page field, tap on it") << false << true;
        QTest::newRow("page field, tap on the bare page") << false << false;
        QTest::newRow("dialog field, tap on it") << true << true;
        QTest::newRow("dialog field, tap on the dialog's pane") << true << false;
    }
    void tapOutsideTheFieldEndsEditing()
    {
        QFETCH(bool, inDialog);
        QFETCH(bool, onField);
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        auto &nav = t->get<Navigator>();
        auto page = nav.push(testPage("ProbePage.qml"));
        // Without a dialog an empty task stands in, so both branches have the same type. With one,
        // home, page and dialog make the depth of 3 expected at the end.
        auto dialog =
            inDialog ? nav.push(testPage("FieldDialog.qml"), {}, Navigator::Dialog) : QCoro::Task<QVariant>();
        QQuickItem *field = w.find(inDialog ? "field" : "probeField");
        w.click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        // For a dialog the point lies just inside its top left corner, on the pane and not on the
        // scrim, where a tap would close it. For a page it is a spot with no control.
        const QPoint outside =
            inDialog ? nav.topItem()->mapToScene(QPointF(4, 4)).toPoint() : QPoint(600, 600);
        QTest::mouseClick(w.window, Qt::LeftButton, {}, onField ? w.centre(field) : outside);
        QCOMPARE(field->hasActiveFocus(), onField);
        QCOMPARE(nav.depth(), inDialog ? 3 : 2);
    }

    // With the PIN overlay up nothing beneath hears a key or a click.
    void lockOverlayTakesAllInput()
    {
        TestContext t;
        auto &lock = t->get<AppLockController>();
        // The PIN is set before the window exists. Turning the lock on does not lock by itself, so
        // the field can still be typed in first.
        QVERIFY(await(lock.setEnabled(true, QStringLiteral("1234"))));
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        auto &nav = t->get<Navigator>();
        auto page = nav.push(testPage("ProbePage.qml"));
        QQuickItem *probe = nav.topItem();
        QQuickItem *field = w.find("probeField");
        QQuickItem *button = w.find("probeButton");
        w.click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        type(w.window, "ab");

        // Becoming inactive is enough to lock. The controller is locked when report() returns,
        // while the overlay follows and is waited for.
        t->get<AppLifecycle>().report(AppLifecycle::Inactive);
        QVERIFY(lock.locked());
        QTRY_VERIFY(w.lockShown());
        // Four ways in are tried beneath the overlay: text, a shortcut, Escape and a click. The
        // page's properties and the depth tell afterwards whether one of them got through.
        type(w.window, "xyz");
        QTest::keyClick(w.window, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(w.window, Qt::Key_Escape);
        w.click(button);
        QCOMPARE(field->property("text").toString(), QStringLiteral("ab"));
        QVERIFY(!probe->property("shortcutFired").toBool());
        QVERIFY(!probe->property("clicked").toBool());
        QCOMPARE(nav.depth(), 2);
        // A dialog opened beneath while locked takes the focus, but no keys.
        auto late = nav.push(testPage("FieldDialog.qml"), {}, Navigator::Dialog);
        type(w.window, "xyz");
        QTest::keyClick(w.window, Qt::Key_Escape);
        QCOMPARE(w.find("field")->property("text").toString(), QString());
        QCOMPARE(nav.depth(), 3);

        // The fourth digit completes "1234" and unlocks; there is no key to confirm it.
        for (const char *key : {"key1", "key2", "key3", "key4"})
            w.click(w.find(key));
        QVERIFY(!lock.locked());
        QTRY_VERIFY(!w.lockShown());
        // Takes away the dialog opened during the lock, which would otherwise lie over the page's
        // button.
        nav.pop();
        // The same button and shortcut have to work now. Without this the checks made during the
        // lock would also pass with controls that never react.
        w.click(button);
        QVERIFY(probe->property("clicked").toBool());
        QTest::keyClick(w.window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(probe->property("shortcutFired").toBool());
    }

    // Locking leaves an open dialog and what was typed in it as it was.
    void unlockingKeepsDialogAndTypedText()
    {
        TestContext t;
        auto &lock = t->get<AppLockController>();
        QVERIFY(await(lock.setEnabled(true, QStringLiteral("123456"))));
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        auto &nav = t->get<Navigator>();
        auto dialog = nav.push(testPage("FieldDialog.qml"), {}, Navigator::Dialog);
        QQuickItem *field = w.find("field");
        QTRY_VERIFY(field->hasActiveFocus());
        type(w.window, "abc");

        t->get<AppLifecycle>().report(AppLifecycle::Paused);
        QTRY_VERIFY(w.lockShown());
        QCOMPARE(w.find("pinPrompt")->property("text").toString(), QStringLiteral("PIN kodni kiriting"));
        // Six wrong digits, as many as the PIN has, end the try and change the prompt. The right
        // digits follow without clearing anything, so a failed try must leave the entry empty.
        for (const char *key : {"key9", "key9", "key9", "key9", "key9", "key9"})
            w.click(w.find(key));
        QCOMPARE(w.find("pinPrompt")->property("text").toString(), QStringLiteral("PIN noto'g'ri"));
        for (const char *key : {"key1", "key2", "key3", "key4", "key5", "key6"})
            w.click(w.find(key));
        QTRY_VERIFY(!w.lockShown());

        QCOMPARE(nav.depth(), 2);
        // Compares pointers: the dialog must be the same object as before, not a new one filled
        // with the old text.
        QCOMPARE(w.find("field"), field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("abc"));
        // The focus has to come back to the field without a click, and the "d" typed next must
        // land after "abc".
        QTRY_VERIFY(field->hasActiveFocus());
        type(w.window, "d");
        QCOMPARE(field->property("text").toString(), QStringLiteral("abcd"));
    }

    // "logo" is the light look plus the logo. Names that are not known, and an empty setting, fall
    // back to light without it.
    void themeSettingMapsToTheLook_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("logo");
        QTest::newRow("dark") << "dark" << int(AppTheme::Dark) << false;
        QTest::newRow("system") << "system" << int(AppTheme::System) << false;
        QTest::newRow("light") << "light" << int(AppTheme::Light) << false;
        QTest::newRow("logo") << "logo" << int(AppTheme::Light) << true;
        QTest::newRow("other") << "sepia" << int(AppTheme::Light) << false;
        QTest::newRow("empty") << "" << int(AppTheme::Light) << false;
    }
    void themeSettingMapsToTheLook()
    {
        QFETCH(QString, setting);
        QFETCH(int, mode);
        QFETCH(bool, logo);
        // The plain mapping is checked first; the rest checks that the running window follows when
        // the setting changes.
        QCOMPARE(AppTheme::materialTheme(setting), mode);
        QCOMPARE(AppTheme::showsLogo(setting), logo);

        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        await(t->get<SettingsController>().setTheme(setting));
        QTRY_COMPARE(w.window->property("appliedTheme").toString(), setting);
        QCOMPARE(w.window->property("logoShown").toBool(), logo);
        auto *layer = w.find("routeLayer");
        // The page background must be fully transparent when the logo shows and must not be for
        // the other settings, so the comparison works both ways.
        QCOMPARE(layer->property("pageBackground").value<QColor>().alpha() == 0, logo);
    }

    // The Material style would show "KIRISH": buttons keep the case their
    // texts are written in; and the kit's colours follow a dark theme.
    void signInTextsShowAsWritten()
    {
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        QTRY_VERIFY(w.find("loginScreen"));
        const QList<std::pair<QString, QString>> buttons{{"submitButton", "Kirish"},
                                                         {"smsLink", "SMS orqali kirish"},
                                                         {"resetLink", "Parolni unutdingizmi?"}};
        for (const auto &[name, text] : buttons) {
            QQuickItem *button = w.find(name);
            QVERIFY2(button, qPrintable(name));
            QQuickItem *shown = drawnText(button->property("contentItem").value<QQuickItem *>());
            QVERIFY2(shown, qPrintable(name));
            QCOMPARE(shown->property("text").toString(), text);
            // The text alone would not tell: capitals set through the font change what is drawn
            // and leave the text property as written.
            QCOMPARE(shown->property("font").value<QFont>().capitalization(), QFont::MixedCase);
        }

        auto *label = findItem(w.find("passwordField"), "fieldLabel");
        QVERIFY(label);
        // Lightness runs from 0 to 255, so 128 splits dark from light. The label is dark on the
        // light theme the app starts with, and the same label object has to turn light once the
        // setting changes, without the screen being loaded again.
        QVERIFY(label->property("color").value<QColor>().lightness() < 128);
        await(t->get<SettingsController>().setTheme("dark"));
        QTRY_VERIFY(label->property("color").value<QColor>().lightness() > 128);
    }

    // The sign-in screen opens with the e-mail field taking the keyboard:
    // what is typed at once goes there.
    void signInTakesTypingAtOnce()
    {
        TestContext t;
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QTRY_VERIFY(w.find("loginScreen"));
        // Keys typed before an item has the focus would be lost. Nothing is clicked here, so the
        // focus must come from the screen itself.
        QTRY_VERIFY(w.window->activeFocusItem());
        type(w.window, "a@x.uz");
        QTRY_COMPARE(w.find("emailField")->property("text").toString(), "a@x.uz");
        QCOMPARE(w.find("passwordField")->property("text").toString(), QString());
    }

    // Every part of the frame comes up, and goes, without a QML warning.
    void frameLoadsWithoutWarnings()
    {
        // Declared outside the block so that it outlives the window and the context: warnings
        // given while they are torn down are caught too.
        QmlWarnings warnings;
        {
            TestContext t;
            Window w;
            QVERIFY(w.window);
            QVERIFY(QTest::qWaitForWindowExposed(w.window));
            auto &nav = t->get<Navigator>();
            auto page = nav.push(testPage("ProbePage.qml"));
            QMetaObject::invokeMethod(nav.topItem(), "openInline");
            auto confirm = t->get<Dialogs>().confirm("Sarlavha", "Matn", "Ha", "Yo'q");
            t->get<Snackbar>().show("Saqlandi");
            QVERIFY(await(t->get<AppLockController>().setEnabled(true, "1234")));
            t->get<AppLockController>().lock();
            QTRY_VERIFY(w.lockShown());
            // This click lands on the overlay, so the question beneath must stay open. Home, page,
            // inline sheet and question make 4; the same click after unlocking answers the
            // question and leaves 3.
            w.click(w.find("confirmButton"));
            QCOMPARE(nav.depth(), 4);
            for (const char *key : {"key1", "key2", "key3", "key4"})
                w.click(w.find(key));
            QTRY_VERIFY(!w.lockShown());
            w.click(w.find("confirmButton"));
            QCOMPARE(nav.depth(), 3);
            auto logo = t->get<SettingsController>().setTheme("logo");
            nav.popToFirst();
            QTRY_COMPARE(nav.depth(), 1);
            // Lets a frame be drawn with the logo theme and the home route before everything is
            // torn down, so warnings from that state count as well.
            QVERIFY(nextFrame(w.window));
        }
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }
};

// As the test class is declared in this .cpp, the .moc include has to follow it.
QTEST_MAIN(KassaAppTest)
#include "test_kassa_app.moc"
