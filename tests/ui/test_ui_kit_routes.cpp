/*
 * Opens the kit's sheets, dialogs and pickers as routes on the Navigator's stack and checks what
 * each one returns to its caller. A test starts a request and keeps the returned task, drives the
 * window with mouse and keys, then awaits the task and compares the answer. Home is the first
 * route, so a depth of 1 means that the dialog has gone and 2 that it is still open. A task
 * finishes when its route closes, so each test must close what it opened before awaiting. The last
 * test works without a window and answers by popping values itself.
 */
#include "core/dialogs.h"
#include "core/navigator.h"
#include "qml_harness.h"
#include "test_context.h"
#include "ui/kit_dialogs.h"

#include <QQmlProperty>

namespace {

// DORVEXA_TEST_QML has to be a string literal supplied by the build, because it is joined to "/"
// at compile time.
QUrl testFile(const char *name)
{
    return QUrl::fromLocalFile(QStringLiteral(DORVEXA_TEST_QML "/") + QLatin1String(name));
}

// The item's middle in scene coordinates, rounded to whole pixels. QTest's mouse calls take
// positions in the window, which are the same coordinates.
QPoint centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A window that hosts the route stack, as the app's does.
struct RouteWindow
{
    // The members below, including nav and kit, are initialised before this body runs, so the
    // context already exists when the QML is loaded. Component.onCompleted then attaches the stack
    // to the layer, with home as its first route.
    RouteWindow()
    {
        window =
            qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Core\n"
                     "ApplicationWindow { width: 1000; height: 700; font.capitalization: Font.MixedCase\n"
                     "  Item { id: layer; anchors.fill: parent\n"
                     "         Component.onCompleted: Navigator.attach(layer, home) }\n"
                     "  Component { id: home; Item {} }\n}");
    }
    // Looks the item up anew on each call, since items come and go with their routes. Callers
    // check the result, or wait for it, when the item may not be there yet.
    QQuickItem *find(const QString &name) const { return findItem(window.get(), name); }
    void click(const QString &name) const { clickItem(window.get(), find(name)); }
    // Drags by `dy` pixels in small steps, as a hand would.
    void drag(QQuickItem *item, int dy) const
    {
        // The start is taken once. The item moves along with the drag, so reading its centre again
        // in the loop would add its own movement to dy.
        const QPoint from = centre(item);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        // Ten even steps: -150 moves by 15 pixels at a time and 260 by 26. At i = 10 the pointer
        // is at exactly dy, so the release in the same place adds no further movement.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(window.get(), from + QPoint(0, dy * i / 10));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + QPoint(0, dy));
    }

    // The order matters in both directions. The catcher is built first and destroyed last, so it
    // covers the life of everything below it; the window goes before the engine and the context
    // that it uses.
    QmlWarnings catcher;
    TestContext t;
    QmlHarness qml;
    std::unique_ptr<QQuickWindow> window;
    // References into the context, so they have to be declared after t and are valid as long as it
    // is.
    Navigator &nav = t->get<Navigator>();
    KitDialogs &kit = t->get<KitDialogs>();
};

// An empty optional becomes an invalid QVariant, which is how the data rows write "no answer".
// That keeps it distinct from an empty string or, in the overload below, from 0.
QVariant toVariant(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}
QVariant toVariant(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

// Each data row builds its own RouteWindow, so no route, focus or warning carries over from one
// row to the next.
class UiKitRoutesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bottomSheetSnapsAndReturnsItsResult_data()
    {
        QTest::addColumn<QVariantList>("fractions");
        QTest::addColumn<QList<int>>("drags"); // pixels, up is negative
        QTest::addColumn<double>("settled");   // the fraction it rests at; 0: closed
        // The window is 700 high, so the stops are at 420 and 630. Dragged up by 150 the sheet
        // reaches 570, nearer 630; by 60 it reaches 480, nearer 420. From 630 down by 150 is 480
        // again, so it returns to 420. Down by 260 from 420 leaves 160, and the sheet closes.
        const QVariantList twoStops{0.6, 0.9};
        QTest::newRow("opens at the first stop") << twoStops << QList<int>{} << 0.6;
        QTest::newRow("dragged up to the next") << twoStops << QList<int>{-150} << 0.9;
        QTest::newRow("up, then down again") << twoStops << QList<int>{-150, 150} << 0.6;
        QTest::newRow("a short drag snaps back") << twoStops << QList<int>{-60} << 0.6;
        QTest::newRow("fixed height") << QVariantList{0.7} << QList<int>{-150} << 0.7;
        QTest::newRow("dragged below half closes") << twoStops << QList<int>{260} << 0.0;
    }
    void bottomSheetSnapsAndReturnsItsResult()
    {
        QFETCH(QVariantList, fractions);
        QFETCH(QList<int>, drags);
        QFETCH(double, settled);
        RouteWindow w;
        QVERIFY(w.window);
        // The request runs up to its first wait within this call, so the sheet's item can be
        // looked up on the next line. The task is kept and awaited at the end.
        auto sheet =
            w.kit.openSheet(testFile("TestSheet.qml"), {{QStringLiteral("snapFractions"), fractions}});
        QQuickItem *item = w.find(QStringLiteral("bottomSheet"));
        QVERIFY(item);
        const qreal room = w.window->height();
        // Waits because the sheet may still be moving into place. Both sides are rounded, as a
        // fraction of the room need not be a whole number of pixels.
        QTRY_COMPARE(qRound(item->height()), qRound(room * fractions.first().toDouble()));
        // It rests on the window's bottom edge.
        QCOMPARE(qRound(item->mapToScene(QPointF(0, item->height())).y()), qRound(room));
        // The offset must return to exactly 0 before the next drag. Otherwise the second drag of
        // "up, then down again" would begin while the first was still being settled.
        for (int dy : drags) {
            w.drag(w.find(QStringLiteral("sheetHandle")), dy);
            QTRY_VERIFY(!item->property("dragOffset").toDouble());
        }
        // The sheet closed itself, so only home remains and the caller gets an invalid value. The
        // item pointer must not be used in this branch, as its route is gone.
        if (settled == 0.0) {
            QTRY_COMPARE(w.nav.depth(), 1);
            QVERIFY(!await(std::move(sheet)).isValid());
        } else {
            // The button inside the sheet closes it with the value "picked", which shows that a
            // result still comes through after dragging. A task can be moved but not copied, hence
            // std::move.
            QTRY_COMPARE(qRound(item->height()), qRound(room * settled));
            w.click(QStringLiteral("pickButton"));
            QCOMPARE(await(std::move(sheet)), QVariant(QStringLiteral("picked")));
            QCOMPARE(w.nav.depth(), 1);
        }
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // An icon button inside a sheet names itself in a tooltip once the
    // pointer rests on it, as it does in the app bar, even where the
    // controls around it take no hover (the offscreen platform turns hover
    // effects off for controls that do not ask for them).
    void iconButtonInASheetShowsItsTooltip()
    {
        RouteWindow w;
        QVERIFY(w.window);
        auto sheet = w.kit.openSheet(testFile("TestSheet.qml"), {});
        QTRY_VERIFY(w.find(QStringLiteral("sheetAction")));
        QQuickItem *action = w.find(QStringLiteral("sheetAction"));
        // The pointer is first placed in a corner, away from the button, so that the next move
        // truly enters it and sets off the hover.
        QTest::mouseMove(w.window.get(), QPoint(1, 1));
        QTest::mouseMove(w.window.get(), centre(action));
        QTRY_VERIFY(action->property("hovered").toBool());
        // The one tooltip of the window, shown for this button.
        auto *tip = QQmlProperty::read(action, QStringLiteral("ToolTip.toolTip"), qmlContext(action))
                        .value<QObject *>();
        // The attached property is resolved through the button's own QML context, where the name
        // ToolTip is imported. A null here means that the name could not be resolved or that there
        // is no tooltip.
        QVERIFY(tip);
        QTRY_VERIFY(tip->property("opened").toBool());
        QCOMPARE(tip->property("text").toString(), QStringLiteral("O'chirish"));
        saveScreenshot(w.window.get(), QStringLiteral("kit-sheet-tooltip"));
        // Popping without a value closes the sheet, so the task finishes and gives an invalid
        // result.
        w.nav.pop();
        QVERIFY(!await(std::move(sheet)).isValid());
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // keys: typed into the focused field; close: how the dialog is left.
    void inputDialogReturnsTheValueOrNone_data()
    {
        // kind picks askText or askNumber, and expected has the matching type. An invalid expected
        // value means that the caller gets nothing.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text, Enter") << "text"
                                     << ""
                                     << "Ali"
                                     << "enter" << QVariant("Ali");
        QTest::newRow("starting text kept") << "text"
                                            << "Olma"
                                            << ""
                                            << "confirm" << QVariant("Olma");
        // The answer is "Nok" and not "OlmaNok", so the first key typed must replace the starting
        // text.
        QTest::newRow("typing replaces the start") << "text"
                                                   << "Olma"
                                                   << "Nok"
                                                   << "confirm" << QVariant("Nok");
        QTest::newRow("number with a comma") << "number"
                                             << ""
                                             << "12,5"
                                             << "enter" << QVariant(12.5);
        // The letter is dropped while typing and the digits around it are kept: "1a2" leaves 12.
        QTest::newRow("letters are not taken") << "number"
                                               << ""
                                               << "1a2"
                                               << "confirm" << QVariant(12.0);
        QTest::newRow("cancel") << "text"
                                << "Olma"
                                << "x"
                                << "cancel" << QVariant();
        // The field holds a valid 5, yet leaving by a tap outside must not return it.
        QTest::newRow("tap outside") << "number"
                                     << "5"
                                     << ""
                                     << "scrim" << QVariant();
        QTest::newRow("empty text is not confirmed") << "text"
                                                     << ""
                                                     << ""
                                                     << "enter" << QVariant();
        QTest::newRow("empty number is not confirmed") << "number"
                                                       << ""
                                                       << ""
                                                       << "confirm" << QVariant();
    }
    void inputDialogReturnsTheValueOrNone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, initial);
        QFETCH(QString, keys);
        QFETCH(QString, close);
        QFETCH(QVariant, expected);
        RouteWindow w;
        QVERIFY(w.window);
        KitDialogs::Input input;
        input.title = QStringLiteral("Narx");
        input.label = QStringLiteral("Yangi narx");
        input.text = initial;
        // The two requests have different result types, so each has its own optional. Exactly one
        // of them is filled, and the test for text at the end picks the one to await.
        std::optional<QCoro::Task<std::optional<QString>>> text;
        std::optional<QCoro::Task<std::optional<double>>> number;
        if (kind == QLatin1String("text"))
            text.emplace(w.kit.askText(input));
        else
            number.emplace(w.kit.askNumber(input));
        QQuickItem *field = w.find(QStringLiteral("inputField"));
        QVERIFY(field);
        // The focus belongs to the text item inside the field, not to the field itself. Keys typed
        // before it arrives would be lost.
        QTRY_VERIFY(field->property("input").value<QQuickItem *>()->hasActiveFocus());
        QCOMPARE(w.find(QStringLiteral("fieldLabel"))->property("text").toString(), input.label);
        typeText(w.window.get(), keys);

        if (close == QLatin1String("enter")) {
            QTest::keyClick(w.window.get(), Qt::Key_Return);
        } else if (close == QLatin1String("confirm")) {
            w.click(QStringLiteral("confirmButton"));
        } else if (close == QLatin1String("cancel")) {
            w.click(QStringLiteral("cancelButton"));
        } else {
            // The point (5, 5) is in the window's corner, away from the dialog, so the click lands
            // on the area behind it.
            QTest::mouseClick(w.window.get(), Qt::LeftButton, {}, QPoint(5, 5));
        }
        // Enter and the confirm button must both refuse an empty field. Depth 2 proves that the
        // dialog is still open; it is then cancelled, because otherwise the task would never
        // finish and the await below would hang.
        if (!expected.isValid() && (close == QLatin1String("enter") || close == QLatin1String("confirm"))) {
            // Nothing acceptable was typed: the dialog stays until cancelled.
            QCOMPARE(w.nav.depth(), 2);
            w.click(QStringLiteral("cancelButton"));
        }
        // Both result types are brought to a QVariant, so one comparison serves text, numbers and
        // no answer.
        const QVariant got = text ? toVariant(await(std::move(*text))) : toVariant(await(std::move(*number)));
        QCOMPARE(got, expected);
        QCOMPARE(w.nav.depth(), 1);
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // The safe answer holds the focus, red or not: Enter and Space say no.
    void confirmDialogKeyboardAnswersNo_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<int>("key");
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so a dialog
        // that handles one can miss the other. Both have a row.
        QTest::newRow("destructive, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("destructive, keypad Enter") << true << int(Qt::Key_Enter);
        QTest::newRow("destructive, Space") << true << int(Qt::Key_Space);
        QTest::newRow("plain, Enter") << false << int(Qt::Key_Return);
    }
    void confirmDialogKeyboardAnswersNo()
    {
        QFETCH(bool, destructive);
        QFETCH(int, key);
        RouteWindow w;
        QVERIFY(w.window);
        // The optional tells "not answered yet" from an answer of false. With a plain bool, a
        // dialog that ignored the key would look as if it had said no.
        std::optional<bool> answer;
        // The captured references live in the lambda object and not in the coroutine's frame, so
        // ask has to outlive the running coroutine. Calling an unnamed lambda on the spot would
        // leave them dangling after the first wait.
        auto ask = [&]() -> QCoro::Task<> {
            answer = co_await w.t->get<Dialogs>().confirm("Chiqib ketilsinmi?", "Sanoq saqlanmaydi",
                                                          "Chiqish", "Qolish", destructive);
        };
        auto running = ask();
        QTRY_VERIFY(w.find(QStringLiteral("cancelButton")));
        // The key goes to whatever has the focus, so the test waits for the button to receive it.
        // Pressing earlier could miss the dialog altogether.
        QTRY_VERIFY(w.find(QStringLiteral("cancelButton"))->hasActiveFocus());
        QVERIFY(!w.find(QStringLiteral("confirmButton"))->hasActiveFocus());
        QTest::keyClick(w.window.get(), Qt::Key(key));
        QTRY_VERIFY(answer.has_value());
        // A false here comes from the dialog itself, since the wait above has already shown that
        // an answer arrived.
        QCOMPARE(*answer, false);
        QCOMPARE(w.nav.depth(), 1);
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // Leaving unsaved work: the filled keeping answer holds the focus, so
    // Enter keeps; the red throwing-away answer is only ever clicked.
    void threeWayQuestion_data()
    {
        // "enter" and "pop" are handled by name in the test; any other action is the object name
        // of the button to click.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("Enter") << "enter" << int(Dialogs::Answer::Confirm);
        QTest::newRow("keep") << "confirmButton" << int(Dialogs::Answer::Confirm);
        QTest::newRow("throw away") << "secondButton" << int(Dialogs::Answer::Second);
        QTest::newRow("cancel") << "cancelButton" << int(Dialogs::Answer::Cancel);
        // The route is popped without a value, as when something other than its buttons closes it.
        // The caller still gets a definite answer, Cancel.
        QTest::newRow("closed otherwise") << "pop" << int(Dialogs::Answer::Cancel);
    }
    void threeWayQuestion()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        RouteWindow w;
        QVERIFY(w.window);
        // Empty until the coroutine below has its answer. As in the confirm test, ask is a named
        // local so that its captures stay valid during the wait.
        std::optional<Dialogs::Answer> answer;
        auto ask = [&]() -> QCoro::Task<> {
            answer = co_await w.t->get<Dialogs>().ask3("Hujjat saqlanmagan", "Kirimni saqlaysizmi?", "Bekor",
                                                       "Saqlamasdan chiqish", "Saqlash");
        };
        auto running = ask();
        QTRY_VERIFY(w.find(QStringLiteral("confirmButton")));
        QTRY_VERIFY(w.find(QStringLiteral("confirmButton"))->hasActiveFocus());
        // The second button is what sets this dialog apart from a plain confirmation, so it has to
        // be visible in every row, even those that do not click it.
        QVERIFY(w.find(QStringLiteral("secondButton"))->isVisible());
        if (action == QLatin1String("enter"))
            QTest::keyClick(w.window.get(), Qt::Key_Return);
        else if (action == QLatin1String("pop"))
            w.nav.pop();
        else
            w.click(action);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(int(*answer), expected);
        QCOMPARE(w.nav.depth(), 1);
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    void choiceDialogMarksTheCurrentAndReturnsThePick_data()
    {
        // The answer is the option's index, counted from 0. The dialog opens with index 1 marked,
        // so one press of Down reaches 2.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("click an option") << "choice0" << QVariant(0);
        // Picking the option that is already marked counts as an answer, so the caller gets 1 and
        // not "none".
        QTest::newRow("click the current one") << "choice1" << QVariant(1);
        QTest::newRow("keyboard") << "down-enter" << QVariant(2);
        QTest::newRow("cancel") << "cancelButton" << QVariant();
    }
    void choiceDialogMarksTheCurrentAndReturnsThePick()
    {
        QFETCH(QString, action);
        QFETCH(QVariant, expected);
        RouteWindow w;
        QVERIFY(w.window);
        auto chosen = w.kit.choose(
            QStringLiteral("To'lov usuli"),
            {QStringLiteral("Naqd"), QStringLiteral("Karta"), QStringLiteral("<b>Nasiya</b>")}, 1);
        // The dialog is up as soon as choose() returns, so this needs no waiting. The mark must be
        // on the given index and must not be on its neighbour.
        QVERIFY(w.find(QStringLiteral("choice1")));
        QVERIFY(w.find(QStringLiteral("choice1"))->property("checked").toBool());
        QVERIFY(!w.find(QStringLiteral("choice0"))->property("checked").toBool());
        if (action == QLatin1String("down-enter")) {
            // The list has to hold the focus before the keys are sent, or Down would not move the
            // selection.
            QTRY_VERIFY(w.find(QStringLiteral("choiceList"))->hasActiveFocus());
            QTest::keyClick(w.window.get(), Qt::Key_Down);
            QTest::keyClick(w.window.get(), Qt::Key_Return);
        } else {
            w.click(action);
        }
        const std::optional<int> got = await(std::move(chosen));
        // The condition asks whether there is a value, not whether it is nonzero, so choosing
        // index 0 gives QVariant(0) and stays different from a cancel.
        QCOMPARE(got ? QVariant(*got) : QVariant(), expected);
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    void timePickerReturnsTheTimeOrNone_data()
    {
        QTest::addColumn<QTime>("initial");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QTime>("expected"); // invalid: none
        QTest::newRow("as opened") << QTime(9, 30) << QList<int>{} << "confirmButton" << QTime(9, 30);
        // Down moves a wheel to the next value. From 23 the hour wraps to 0 and the minute stays
        // 59, so 23:59 becomes 0:59.
        QTest::newRow("hour down, wraps")
            << QTime(23, 59) << QList<int>{Qt::Key_Down} << "enter" << QTime(0, 59);
        // Tab goes from the hour to the minute and Up moves to the previous value. The minute
        // wraps from 0 to 59 without borrowing from the hour, so 8:00 becomes 8:59 and not 7:59.
        QTest::newRow("minute up") << QTime(8, 0) << QList<int>{Qt::Key_Tab, Qt::Key_Up} << "enter"
                                   << QTime(8, 59);
        QTest::newRow("cancel") << QTime(9, 30) << QList<int>{Qt::Key_Down} << "cancelButton" << QTime();
    }
    void timePickerReturnsTheTimeOrNone()
    {
        QFETCH(QTime, initial);
        QFETCH(QList<int>, keys);
        QFETCH(QString, close);
        QFETCH(QTime, expected);
        RouteWindow w;
        QVERIFY(w.window);
        auto picked = w.kit.pickTime(initial, QStringLiteral("Boshlanish vaqti"));
        QCOMPARE(w.find(QStringLiteral("dialogTitle"))->property("text").toString(),
                 QStringLiteral("Boshlanish vaqti"));
        // The hour wheel has the focus first. The key lists rely on this: a lone Down changes the
        // hour, and Tab is needed to reach the minute.
        QTRY_VERIFY(w.find(QStringLiteral("hourWheel"))->hasActiveFocus());
        for (int key : keys)
            QTest::keyClick(w.window.get(), Qt::Key(key));
        if (close == QLatin1String("enter"))
            QTest::keyClick(w.window.get(), Qt::Key_Return);
        else
            w.click(close);
        const std::optional<QTime> got = await(std::move(picked));
        // No answer turns into an invalid QTime, the same value that the cancel row expects.
        QCOMPARE(got.value_or(QTime()), expected);
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // The range picker is a route: the stack counts it and pop-to-first
    // closes it with nothing.
    void dateRangePickerIsARoute()
    {
        RouteWindow w;
        QVERIFY(w.window);
        // The first two dates limit what can be chosen and the next two are the range already
        // selected. The picker opens on the month of that range, March 2024.
        auto picked = w.kit.pickDateRange(QDate(2020, 1, 1), QDate(2025, 1, 1), QDate(2024, 3, 3),
                                          QDate(2024, 3, 7), QStringLiteral("Sana oralig'ini tanlang"));
        QCOMPARE(w.nav.depth(), 2);
        QCOMPARE(w.nav.routes().last().url, KitDialogs::dateRangePickerUrl());
        QCOMPARE(w.nav.routes().last().kind, Navigator::Dialog);
        QCOMPARE(w.find(QStringLiteral("monthTitle"))->property("text").toString(),
                 QStringLiteral("March 2024"));
        // With 3 to 7 March already selected, the first click starts a new range at the 10th and
        // the second ends it at the 12th. Nothing is returned until the range is saved.
        w.click(QStringLiteral("day10"));
        w.click(QStringLiteral("day12"));
        w.click(QStringLiteral("saveRange"));
        const auto range = await(std::move(picked));
        QVERIFY(range);
        QCOMPARE(range->first, QDate(2024, 3, 10));
        QCOMPARE(range->second, QDate(2024, 3, 12));

        // Opened again without a starting range, then closed from outside. The caller must get an
        // empty optional and not a half-made range.
        auto dropped = w.kit.pickDateRange(QDate(2020, 1, 1), QDate(2025, 1, 1), {}, {});
        QCOMPARE(w.nav.depth(), 2);
        w.nav.popToFirst();
        QVERIFY(!await(std::move(dropped)));
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // One day: clicked or chosen with the keys, never outside first..last
    // (10 March 2024 is a daylight-saving day here).
    void datePickerReturnsTheDayOrNone_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QStringList>("steps"); // item names to click, or "key:Left|Right|Enter"
        QTest::addColumn<QDate>("expected");    // invalid: none
        // Wide limits for the rows that are not about limits.
        const QDate first(2020, 1, 1), last(2100, 1, 1);
        QTest::newRow("as opened") << first << last << QDate(2024, 3, 10) << QStringList{"saveDate"}
                                   << QDate(2024, 3, 10);
        QTest::newRow("clicked") << first << last << QDate(2024, 3, 3) << QStringList{"day12", "saveDate"}
                                 << QDate(2024, 3, 12);
        // Right from 31 March moves to 1 April, so the keys can leave the month shown. Enter
        // chooses the day that the keys have reached, and saveDate returns it.
        QTest::newRow("keys, into the next month")
            << first << last << QDate(2024, 3, 31) << QStringList{"key:Right", "key:Enter", "saveDate"}
            << QDate(2024, 4, 1);
        // With no day chosen, saveDate must leave the picker open. That is why cancelDate can
        // still be clicked after it.
        QTest::newRow("none chosen yet")
            << first << last << QDate() << QStringList{"saveDate", "cancelDate"} << QDate();
        // The starting day, 3 March, lies before the limit of 5 March. Clicking day3 must change
        // nothing and Left must not go below the limit, so Enter chooses the 5th.
        QTest::newRow("before the first day")
            << QDate(2024, 3, 5) << QDate(2024, 3, 20) << QDate(2024, 3, 3)
            << QStringList{"day3", "key:Left", "key:Enter", "saveDate"} << QDate(2024, 3, 5);
        // The other end: a start on 25 March is brought back to the last day, the 20th, and Right
        // must stay there.
        QTest::newRow("after the last day")
            << QDate(2024, 3, 5) << QDate(2024, 3, 20) << QDate(2024, 3, 25)
            << QStringList{"key:Right", "key:Enter", "saveDate"} << QDate(2024, 3, 20);
        QTest::newRow("cancel") << first << last << QDate(2024, 3, 10) << QStringList{"day12", "cancelDate"}
                                << QDate();
    }
    void datePickerReturnsTheDayOrNone()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, initial);
        QFETCH(QStringList, steps);
        QFETCH(QDate, expected);
        RouteWindow w;
        QVERIFY(w.window);
        auto picked = w.kit.pickDate(initial, first, last, QStringLiteral("Sanani tanlang"));
        QCOMPARE(w.nav.routes().last().url, KitDialogs::datePickerUrl());
        QCOMPARE(w.nav.routes().last().kind, Navigator::Dialog);
        // The grid must have the focus before the steps run, because the key steps go to whatever
        // holds it.
        QTRY_VERIFY(w.find(QStringLiteral("dayGrid"))->hasActiveFocus());
        // Steps found in this table are sent as keys; any other step is taken as the name of an
        // item to click.
        const QHash<QString, Qt::Key> keys{
            {"key:Left", Qt::Key_Left}, {"key:Right", Qt::Key_Right}, {"key:Enter", Qt::Key_Return}};
        for (const QString &step : steps) {
            if (keys.contains(step))
                QTest::keyClick(w.window.get(), keys.value(step));
            else
                w.click(step);
        }
        // If the steps left the picker open, it is closed here so that the await can finish. The
        // row then fails on a wrong value instead of hanging.
        if (w.nav.depth() > 1)
            w.nav.popToFirst();
        const std::optional<QDate> got = await(std::move(picked));
        QCOMPARE(got.value_or(QDate()), expected);
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // A date and time is the day picker, then the time picker; closing
    // either answers none.
    void dateTimeIsADayThenATime()
    {
        RouteWindow w;
        QVERIFY(w.window);
        auto picked = w.kit.pickDateTime(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
        w.click(QStringLiteral("day11"));
        w.click(QStringLiteral("saveDate"));
        // The time picker opens after the day picker's answer has reached the waiting coroutine,
        // so its route has to be waited for. Both pickers belong to the one task.
        QTRY_COMPARE(w.nav.routes().last().url, KitDialogs::timePickerUrl());
        QTRY_VERIFY(w.find(QStringLiteral("hourWheel"))->hasActiveFocus());
        // The wheels were not touched, so the time must be the 9:30 passed in, joined to the newly
        // clicked 11 March.
        w.click(QStringLiteral("confirmButton"));
        const std::optional<QDateTime> got = await(std::move(picked));
        QVERIFY(got);
        QCOMPARE(*got, QDateTime(QDate(2024, 3, 11), QTime(9, 30)));

        auto dropped = w.kit.pickDateTime(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
        w.click(QStringLiteral("saveDate"));
        QTRY_COMPARE(w.nav.routes().last().url, KitDialogs::timePickerUrl());
        // The day has already been saved at this point. Closing the time picker must still drop
        // the whole answer, and the caller gets no date with a made-up time.
        w.nav.popToFirst();
        QVERIFY(!await(std::move(dropped)));
        QVERIFY2(w.catcher.warnings().isEmpty(), qPrintable(w.catcher.warnings().join('\n')));
    }

    // Without a window the routes are kept all the same, so a test answers
    // a dialog by popping it with the value.
    void dialogsAreScriptableWithoutAWindow()
    {
        // No window is created here, just the context. The requests still put their routes on the
        // stack, where the url and properties can be read.
        TestContext t;
        auto &nav = t->get<Navigator>();
        auto &kit = t->get<KitDialogs>();
        auto chosen = kit.choose(QStringLiteral("Tur"), {QStringLiteral("A"), QStringLiteral("B")});
        QCOMPARE(nav.routes().last().url, KitDialogs::choiceDialogUrl());
        QCOMPARE(nav.routes().last().properties.value(QStringLiteral("options")).toStringList(),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        // The popped value takes the place of the user's choice: index 1, the second option.
        nav.pop(1);
        QCOMPARE(await(std::move(chosen)), std::optional<int>(1));

        // An answer of the wrong kind, or out of range, is none.
        auto outOfRange = kit.choose(QStringLiteral("Tur"), {QStringLiteral("A")});
        // One option means that 0 is the one valid index. The 3 is turned into no answer, so
        // callers can use an index they receive without checking its range.
        nav.pop(3);
        QVERIFY(!await(std::move(outOfRange)));
        auto number = kit.askNumber({});
        // A number is expected, and the text "12" is not converted to one: the caller gets
        // nothing.
        nav.pop(QStringLiteral("12"));
        QVERIFY(!await(std::move(number)));
        auto time = kit.pickTime(QTime(10, 0));
        // The time picker is the exception in that its route answers with text, "07:45", which
        // pickTime() turns into a QTime.
        nav.pop(QStringLiteral("07:45"));
        QCOMPARE(await(std::move(time)), std::optional<QTime>(QTime(7, 45)));
    }
};

// Supplies main(), which creates the application object and runs the private slots in order. The
// class has Q_OBJECT in a .cpp file, so moc's output for it has to be included below.
QTEST_MAIN(UiKitRoutesTest)
#include "test_ui_kit_routes.moc"
