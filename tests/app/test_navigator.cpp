/*
 * Exercises Navigator, Dialogs and Snackbar taken from a fresh TestContext in each test. Most
 * tests start a small coroutine that pushes a route and stays suspended, then close that route
 * from the test body and look at what the coroutine received. The checks follow the closing call
 * with no event loop in between, so they also require a waiter to be resumed before that call
 * returns. Only the snack bar test waits for time to pass.
 */
#include "core/dialogs.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "test_context.h"

#include <QRegularExpression>
#include <QtTest>

using namespace std::chrono_literals;

// The route stack, dialogs and snack bar without a window: the way screen
// states meet them in their own tests.
class NavigatorTest : public QObject
{
    Q_OBJECT

    enum class Close { PopWithValue, PopEmpty, MaybePop, PopToFirst };

private Q_SLOTS:
    void routeResolvesWithHowItClosed_data()
    {
        QTest::addColumn<int>("close");
        QTest::addColumn<QVariant>("expected");
        // Close travels through the table as an int and is cast back in the test. Only the pop
        // with a value yields 42; the other three ways must give a null QVariant.
        QTest::newRow("pop with a value") << int(Close::PopWithValue) << QVariant(42);
        QTest::newRow("pop without one") << int(Close::PopEmpty) << QVariant();
        QTest::newRow("polite pop") << int(Close::MaybePop) << QVariant();
        QTest::newRow("pop to the first route") << int(Close::PopToFirst) << QVariant();
    }
    void routeResolvesWithHowItClosed()
    {
        QFETCH(int, close);
        QFETCH(QVariant, expected);
        TestContext t;
        auto &nav = t->get<Navigator>();
        bool done = false;
        // Starts as a string no row expects: three rows expect a null QVariant, which a
        // default-constructed result would match even if push() never returned.
        QVariant result(QStringLiteral("unset"));
        const QVariantMap properties{{"id", 7}};
        // The captures live in the lambda object, not in the coroutine, so the lambda needs a name
        // and must outlive the suspended call.
        auto opener = [&]() -> QCoro::Task<> {
            result = co_await nav.push(QUrl(QStringLiteral("qrc:/x/Page.qml")), properties);
            done = true;
        };
        // Runs as far as the co_await, so the route is already on the stack in the next line: home
        // plus the page makes a depth of 2.
        auto running = opener();
        QCOMPARE(nav.depth(), 2);
        QVERIFY(nav.canPop());
        QCOMPARE(nav.routes().last().properties.value("id").toInt(), 7);
        QVERIFY(!done);
        switch (Close(close)) {
        case Close::PopWithValue:
            nav.pop(42);
            break;
        case Close::PopEmpty:
            nav.pop();
            break;
        case Close::MaybePop:
            QVERIFY(nav.maybePop());
            break;
        case Close::PopToFirst:
            nav.popToFirst();
            break;
        }
        QVERIFY(done);
        QCOMPARE(result, expected);
        QCOMPARE(nav.depth(), 1);
    }

    // Tries all three ways of closing with only the home route there. A pop that carries a value
    // must be ignored just like the polite ones.
    void homeRouteNeverPops()
    {
        TestContext t;
        auto &nav = t->get<Navigator>();
        QVERIFY(!nav.canPop());
        nav.pop(1);
        QVERIFY(!nav.maybePop());
        nav.popToFirst();
        QCOMPARE(nav.depth(), 1);
    }

    void popToFirstClosesEveryRouteTopFirst()
    {
        TestContext t;
        auto &nav = t->get<Navigator>();
        QStringList order;
        // name and kind are taken by value because name is read after the co_await, when the
        // arguments of the call are gone.
        auto opener = [&](QString name, Navigator::Kind kind) -> QCoro::Task<> {
            const QVariant r = co_await nav.push(QUrl("qrc:/x/" + name + ".qml"), {}, kind);
            // A result that is not null would add "!" to the name, so comparing plain names below
            // checks both the order and that each waiter got nothing.
            order << name + (r.isNull() ? "" : "!");
        };
        auto a = opener("page", Navigator::Page);
        auto b = opener("sheet", Navigator::Sheet);
        auto c = opener("dialog", Navigator::Dialog);
        QCOMPARE(nav.depth(), 4);
        // Index 0 is the home route, 1 the page, 2 the sheet and 3 the dialog.
        QCOMPARE(nav.routes().at(2).kind, Navigator::Sheet);
        nav.popToFirst();
        QCOMPARE(order, QStringList({"dialog", "sheet", "page"}));
        QCOMPARE(nav.depth(), 1);
    }

    // A caller resumed by a pop may open the next route at once.
    void awaiterMayPushAgainWhenResumed()
    {
        TestContext t;
        auto &nav = t->get<Navigator>();
        QVariant second;
        auto flow = [&]() -> QCoro::Task<> {
            co_await nav.push(QUrl("qrc:/x/A.qml"));
            second = co_await nav.push(QUrl("qrc:/x/B.qml"));
        };
        auto running = flow();
        // Popping A resumes flow, which pushes B before pop() returns. The depth therefore goes 2,
        // 1, 2, and the rest of pop() must not take B for the route it was closing.
        nav.pop(1);
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, QUrl("qrc:/x/B.qml"));
        nav.pop(QStringLiteral("b"));
        QCOMPARE(second.toString(), QStringLiteral("b"));
    }

    void nothingToOpenResolvesAtOnce_data()
    {
        QTest::addColumn<QVariant>("target");
        QTest::newRow("empty url") << QVariant(QUrl());
        QTest::newRow("number") << QVariant(5);
        QTest::newRow("null object") << QVariant::fromValue<QObject *>(nullptr);
    }
    void nothingToOpenResolvesAtOnce()
    {
        QFETCH(QVariant, target);
        TestContext t;
        auto &nav = t->get<Navigator>();
        // Has to stand before the push. It also makes the warning compulsory: the test fails if no
        // matching message comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing to open"));
        QCOMPARE(nav.depth(), 1);
        // The QML entry point: no route, nothing pending.
        QCoro::QmlTask task = nav.push(target, {}, 1);
        Q_UNUSED(task);
        QCOMPARE(nav.depth(), 1);
    }

    // Whoever waits on a route when the container goes hears that it closed.
    void destroyedNavigatorReleasesWaiters()
    {
        // Held by pointer so that the container can be destroyed in the middle of the test while
        // done and the lambda live on.
        auto t = std::make_unique<TestContext>();
        bool done = false;
        // The navigator's address is taken once, while the container exists. After the co_await
        // the coroutine touches only its result and done, never nav or t, which are going away by
        // then.
        auto opener = [&, nav = &(*t)->get<Navigator>()]() -> QCoro::Task<> {
            const QVariant r = co_await nav->push(QUrl("qrc:/x/A.qml"));
            done = r.isNull();
        };
        auto running = opener();
        t.reset();
        QVERIFY(done);
    }

    void confirmAnswersTrueOnlyForConfirm_data()
    {
        QTest::addColumn<int>("close");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("confirmed") << int(Close::PopWithValue) << QVariant(true) << true;
        QTest::newRow("cancelled") << int(Close::PopWithValue) << QVariant(false) << false;
        // QVariant's toBool() turns the text "yes" into true, so this row fails if the answer is
        // merely converted instead of being required to be a bool.
        QTest::newRow("odd value") << int(Close::PopWithValue) << QVariant(QStringLiteral("yes")) << false;
        QTest::newRow("closed by Escape") << int(Close::MaybePop) << QVariant() << false;
        QTest::newRow("swept away") << int(Close::PopToFirst) << QVariant() << false;
    }
    void confirmAnswersTrueOnlyForConfirm()
    {
        QFETCH(int, close);
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        TestContext t;
        auto &nav = t->get<Navigator>();
        // Empty until confirm() returns, which keeps "never answered" apart from an answer of
        // false.
        std::optional<bool> answer;
        auto ask = [&]() -> QCoro::Task<> {
            answer = co_await t->get<Dialogs>().confirm("O'chirish", "Rostdan?", "Ha", "Yo'q");
        };
        auto running = ask();
        QCOMPARE(nav.depth(), 2);
        // A copy, so it does not depend on the navigator's list once the route is closed.
        const auto route = nav.routes().last();
        QCOMPARE(route.kind, Navigator::Dialog);
        QCOMPARE(route.properties.value("title").toString(), QStringLiteral("O'chirish"));
        QCOMPARE(route.properties.value("confirmText").toString(), QStringLiteral("Ha"));
        if (Close(close) == Close::PopWithValue)
            nav.pop(value);
        else if (Close(close) == Close::MaybePop)
            nav.maybePop();
        else
            nav.popToFirst();
        QVERIFY(answer.has_value());
        QCOMPARE(*answer, expected);
    }

    void snackbarShowsMessagesInTurn()
    {
        TestContext t;
        auto &bar = t->get<Snackbar>();
        QVERIFY(!bar.shown());
        bar.show("Saqlandi");
        // Queued behind the first message: the text stays "Saqlandi" until dismiss() brings this
        // one up. It then leaves by itself while QTRY_VERIFY runs the event loop.
        bar.show("Xato", 30);
        QVERIFY(bar.shown());
        QCOMPARE(bar.text(), QStringLiteral("Saqlandi"));
        bar.dismiss();
        QCOMPARE(bar.text(), QStringLiteral("Xato"));
        QTRY_VERIFY(!bar.shown());
        bar.show("Yana", 0);
        QVERIFY(bar.shown());
        QCOMPARE(bar.text(), QStringLiteral("Yana"));
        QCOMPARE(bar.history(), (QStringList{"Saqlandi", "Xato", "Yana"}));
        // The history keeps the latest messages only.
        for (int i = 0; i < Snackbar::kHistory; ++i)
            bar.show(QString::number(i));
        // The loop adds exactly kHistory messages, so the three earlier ones must have dropped out
        // and "0" is now the oldest. No event loop runs meanwhile, so show() itself records a
        // message, without waiting for its turn on screen.
        QCOMPARE(bar.history().size(), Snackbar::kHistory);
        QCOMPARE(bar.history().first(), QStringLiteral("0"));
        QCOMPARE(bar.history().last(), QString::number(Snackbar::kHistory - 1));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(NavigatorTest)
#include "test_navigator.moc"
