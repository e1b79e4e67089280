/*
 * Drives the payments screen's state against a scripted server and checks both the requests it
 * sends and the rows it then shows. A typical case makes a TestContext, sets the handler for GET
 * /api/payments and only then builds a Screen, because completing the state starts the first read.
 * From there it calls the state as the QML would, lets the network settle and counts requests, so
 * that a read too many shows up as well as a missing one. The row texts are checked on parsed JSON
 * alone, and one case loads the real QML screen, since only a laid-out list can turn out too short
 * to scroll.
 */
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/payments/payment_detail_state.h"
#include "features/payments/payments_screen_state.h"
#include "features/payments/receiving_picker.h"
#include "payments_fixture.h"
#include "qml_harness.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_payments_register {
using paymentstest::data;
using paymentstest::kPaid;
using paymentstest::payment;

namespace {

struct Screen
{
    Screen()
    {
        // Plays the part of the QML engine, which calls classBegin() before an element's
        // properties are set and componentComplete() after them. The container is handed over
        // before either call, so it is in place when completion starts the first read.
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    PaymentsScreenState state;
};

// `count` payments from `first` on, of one type.
QJsonArray page(int first, int count, const QString &type = "OUTGOING")
{
    QJsonArray out;
    // Numbers run upwards without gaps, so a row tells which page it came from: page(31, 5) gives
    // 31 to 35.
    for (int i = 0; i < count; ++i)
        out.append(payment(first + i, type));
    return out;
}

// A register of `total` outgoing payments, paged by take and skip.
void serveRegister(TestContext &t, int total)
{
    // `total` is captured by value because the handler runs long after this function has returned.
    t.server.on("GET", "/api/payments", [total](const RecordedRequest &r) {
        const int skip = r.queryValue("skip").toInt();
        const int take = r.queryValue("take").toInt();
        // Payment numbers start at 1 and skip at 0, hence skip + 1. With total 45, skip 30 leaves
        // min(30, 15) = 15 rows, #31 to #45. With total 60, skip 60 gives an empty page, and the
        // max keeps a skip beyond the total from asking for a negative count.
        return data(page(skip + 1, std::max(0, std::min(take, total - skip))));
    });
}

QList<QPair<QString, QString>> lastQuery(TestContext &t)
{
    // Needs at least one recorded request, as last() must not be called on an empty list. The
    // pairs keep the order they were sent in, so comparisons with this list also fix the order of
    // the keys.
    return t.server.requestsTo("GET", "/api/payments").last().query;
}

QStringList titles(const PaymentsScreenState &s)
{
    QStringList out;
    // The number is the part of the subtitle before its first space: "#200 · ..." gives "#200".
    // Only rows that pass the direction filter are listed, in the order shown.
    for (const PaymentRow &r : s.visibleRows().items())
        out << r.subtitle.section(' ', 0, 0);
    return out;
}

} // namespace

class PaymentsRegisterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first case, so the zone is fixed by the time a date is turned into local
    // time. Without it the "local time" row would depend on the machine.
    void initTestCase() { qputenv("TZ", "Africa/Lagos"); } // UTC+1 all year

    // Pages of 30: the next near the end only, none after a short page.
    void paging_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("more");   // after the first page
        QTest::addColumn<int>("finally"); // rows after scrolling near the end
        QTest::newRow("a full page, then a short one") << 45 << true << 45;
        // The second page is full too, so the state cannot know that it was the last. It takes a
        // third read, which comes back empty, to end the paging.
        QTest::newRow("exactly two pages") << 60 << true << 60;
        QTest::newRow("29 rows: no spinner row") << 29 << false << 29;
        QTest::newRow("none") << 0 << false << 0;
    }
    void paging()
    {
        QFETCH(int, total);
        QFETCH(bool, more);
        QFETCH(int, finally);
        TestContext t;
        serveRegister(t, total);
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        settleNetwork(t);
        // Settling first makes this the last request of the opening phase: an early second page
        // would show here as skip 30.
        QCOMPARE(lastQuery(t), (QList<QPair<QString, QString>>{{"take", "30"}, {"skip", "0"}}));
        QCOMPARE(screen.state.hasMore(), more);
        QCOMPARE(screen.state.status(), total ? QStringLiteral("ready") : QStringLiteral("empty"));
        // The two calls pin the limit from both sides: 301 asks for nothing, while 300 still
        // counts as near the end.
        screen.state.scrolled(301);
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/payments"), 1);
        screen.state.scrolled(300);
        screen.state.scrolled(0); // a second call while the page loads asks nothing
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/payments"), more ? 2 : 1);
        if (more)
            QCOMPARE(lastQuery(t), (QList<QPair<QString, QString>>{{"take", "30"}, {"skip", "30"}}));
        // For 45 rows this asks nothing, as the second page held 15 of 30. For 60 it sends the
        // third read, with skip 60. For 29 and 0 the first page was already short, so the count
        // stays at 1.
        screen.state.scrolled(0);
        settleNetwork(t);
        QCOMPARE(screen.state.visibleRows().count(), finally);
        QCOMPARE(t.server.count("GET", "/api/payments"), total == 60 ? 3 : (more ? 2 : 1));
        QVERIFY(!screen.state.hasMore());
    }

    // The search applied on Enter, trimmed; blanks are no search.
    void searches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: no "search" key
        // Blanks still cause a second read of the list, which is why the case can wait for two
        // requests in both rows.
        QTest::newRow("blanks") << "  "
                                << "";
        QTest::newRow("trimmed") << " Ali "
                                 << "Ali";
    }
    void searches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        TestContext t;
        serveRegister(t, 3);
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        screen.state.submitSearch(typed);
        QTRY_COMPARE(t.server.count("GET", "/api/payments"), 2);
        const auto query = t.server.requestsTo("GET", "/api/payments").last();
        QCOMPARE(query.queryValue("search"), sent);
        // take and skip are always sent, so two keys mean that "search" was left out altogether
        // and not sent with an empty value.
        QCOMPARE(query.query.size(), sent.isEmpty() ? 2 : 3);
        QCOMPARE(screen.state.appliedSearch(), sent);
    }

    // An older search's page, answering last, never shows.
    void newerSearchWins()
    {
        TestContext t;
        t.server.on("GET", "/api/payments", [](const RecordedRequest &r) {
            const QString s = r.queryValue("search");
            // The ranges do not overlap, so the rows name the search they belong to: "a" gives
            // #100 and #101, "b" gives #200 and #201, and the unsearched list gives #1 to #30.
            FakeReply reply = data(page(s == "a" ? 100 : s == "b" ? 200 : 1, s.isEmpty() ? 30 : 2));
            if (s == "a")
                reply.delayMs = 400;
            return reply;
        });
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        screen.state.scrolled(0); // a page of the first list, also older
        screen.state.submitSearch("a");
        screen.state.submitSearch("b");
        settleNetwork(t);
        QTRY_VERIFY(t.server.heldBack() == 0);
        // The reply to "a" is released only after its 400 ms. Settling again lets the state
        // receive it before the rows are compared; otherwise the check could pass just because the
        // stale page had not arrived yet.
        settleNetwork(t);
        QCOMPARE(titles(screen.state), (QStringList{"#200", "#201"}));
        QVERIFY(!screen.state.hasMore());
    }

    // The direction filter works on loaded rows; while pages remain and it
    // hides every row, the next page comes on its own.
    void filterLoadsOnWhileNothingShows()
    {
        TestContext t;
        t.server.on("GET", "/api/payments", [](const RecordedRequest &r) {
            const int skip = r.queryValue("skip").toInt();
            // Tested before skip, because the new search starts again at skip 0 and would
            // otherwise get the 30 rows of the full list.
            if (r.queryValue("search") == "x")
                return data(page(1, 3, "OUTGOING"));
            if (skip == 0)
                return data(page(1, 30, "OUTGOING"));
            return data(page(31, 5, "INCOMING"));
        });
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        settleNetwork(t);
        // All 30 loaded rows are outgoing, so this hides the whole list and triggers the read at
        // skip 30 without any scrolling.
        screen.state.setFilter("INCOMING");
        settleNetwork(t);
        QCOMPARE(lastQuery(t), (QList<QPair<QString, QString>>{{"take", "30"}, {"skip", "30"}}));
        QCOMPARE(titles(screen.state), (QStringList{"#31", "#32", "#33", "#34", "#35"}));
        screen.state.setFilter("OUTGOING");
        QCOMPARE(screen.state.visibleRows().count(), 30);
        screen.state.setFilter("ALL");
        QCOMPARE(screen.state.visibleRows().count(), 35);
        QCOMPARE(screen.state.status(), QStringLiteral("ready"));
        settleNetwork(t);
        // Changing the filter asks the server nothing while rows show, and the second page, with 5
        // of 30 rows, has already ended the paging.
        QCOMPARE(t.server.count("GET", "/api/payments"), 2);

        // Nothing matches anywhere: "nothing found" once no page remains.
        screen.state.submitSearch("x");
        settleNetwork(t);
        QCOMPARE(screen.state.status(), QStringLiteral("ready"));
        // The three rows of "x" are outgoing and came as a short page. Nothing is left to load, so
        // hiding them gives "empty" without a fourth request.
        screen.state.setFilter("INCOMING");
        settleNetwork(t);
        QCOMPARE(screen.state.status(), QStringLiteral("empty"));
        QCOMPARE(t.server.count("GET", "/api/payments"), 3);
    }

    // Rows that do not fill the list cannot be scrolled near its end: the
    // next page comes on its own, and the paging still ends.
    void shortListLoadsOn()
    {
        TestContext t;
        serveRegister(t, 45);
        QmlHarness qml;
        t->attach(&qml.engine);
        QString error;
        // The height of 4000 is there so that the first 30 rows leave room to spare. The second
        // page brings 15 rows, and being short it ends the loading at two requests even if the
        // list is still not full.
        auto window = qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Payments\n"
                               "ApplicationWindow { width: 600; height: 4000\n"
                               "  PaymentsScreen { anchors.fill: parent } }",
                               &error);
        QVERIFY2(window, qPrintable(error));
        QTRY_COMPARE(t.server.count("GET", "/api/payments"), 2);
        QCOMPARE(lastQuery(t), (QList<QPair<QString, QString>>{{"take", "30"}, {"skip", "30"}}));
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/payments"), 2);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // A failed first page is an error with "Qayta urinish", not an empty list.
    void failedRead()
    {
        TestContext t;
        t.server.on("GET", "/api/payments", FakeReply::json(500, QJsonObject{}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("failed"));
        // Takes over the route from the failing handler, so the retry meets a working server on
        // the same screen.
        serveRegister(t, 2);
        screen.state.retry();
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        QCOMPARE(screen.state.visibleRows().count(), 2);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("amount");
        QTest::newRow("local time") << payment(7, "INCOMING",
                                               {{"date", "2025-03-05T03:30:00Z"},
                                                {"counterparty", QJsonObject{{"name", "Ali"}}},
                                                {"amount", 1500000}})
                                    << "Ali"
                                    << "#7 · 05.03.2025 04:30:00"
                                    << ""
                                    << "+1,500,000";
        // A date that is not ISO leaves its place in the subtitle empty but keeps the number and
        // the separator. Outgoing amounts carry the minus sign U+2212, not the ASCII hyphen.
        QTest::newRow("no ISO date, no counterparty")
            << payment(7, "OUTGOING", {{"date", "05.03.2025"}, {"counterparty", QJsonValue::Null}}) << "—"
            << "#7 · "
            << "" << QString(QChar(0x2212)) + "1,000";
        QTest::newRow("labels of every document")
            << kPaid << "—"
            << "#7 · "
            << "Qabul #12, Hisob #7" << QString(QChar(0x2212)) + "1,000";
        // The amount may also arrive as a string. Of the three allocations only the first has a
        // document to name; the one without a shipment and the entry that is no object are passed
        // over without spoiling the row.
        QTest::newRow("a shipment, and one with none")
            << payment(8, "REFUND",
                       {{"amount", "12"},
                        {"allocations",
                         QJsonArray{QJsonObject{{"id", "A"}, {"shipment", QJsonObject{{"number", 3}}}},
                                    QJsonObject{{"id", "B"}}, "junk"}}})
            << "—"
            << "#8 · "
            << "Jo'natma #3" << QString(QChar(0x2212)) + "12";
    }
    void rowTexts()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, labels);
        QFETCH(QString, amount);
        const PaymentRow row = PaymentRow::of(*Payment::fromJson(json));
        QCOMPARE(row.title, title);
        QCOMPARE(row.subtitle, subtitle);
        QCOMPARE(row.labels, labels);
        QCOMPARE(row.amountText, amount);
        // A payment with nothing but a number is refused, so the dereference above relies on each
        // row's JSON being complete enough to parse.
        QVERIFY(!Payment::fromJson(QJsonObject{{"number", 1}}));
    }

    // The sheet and the form: a change there reloads the register, closing
    // them without one does not.
    void reloadsAfterChanges_data()
    {
        QTest::addColumn<bool>("form");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("reads");
        QTest::newRow("sheet changed") << false << QVariant(true) << 2;
        QTest::newRow("sheet closed") << false << QVariant() << 1;
        QTest::newRow("form saved") << true << QVariant(true) << 2;
        QTest::newRow("form left") << true << QVariant() << 1;
    }
    void reloadsAfterChanges()
    {
        QFETCH(bool, form);
        QFETCH(QVariant, result);
        QFETCH(int, reads);
        TestContext t;
        t.server.on("GET", "/api/payments", data({payment(1), kPaid}));
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        auto &nav = t->get<Navigator>();
        if (form) {
            screen.state.newPayment();
            QTRY_COMPARE(nav.depth(), 2);
            QCOMPARE(nav.routes().last().url, Routes::url(Routes::PaymentForm));
        } else {
            // The argument is the row's position, not the payment's number: 1 picks the second
            // row, kPaid, whose heading reads #7.
            screen.state.showPayment(1);
            QTRY_COMPARE(nav.depth(), 2);
            const auto sheet = nav.routes().last();
            QCOMPARE(sheet.url, PaymentDetailState::sheetUrl());
            QCOMPARE(sheet.kind, Navigator::Sheet);
            // Feeding the route's property to a fresh detail state shows that the sheet gets the
            // payment in a form it can read, not merely that a sheet opened.
            PaymentDetailState shown;
            dorvexa::testing::handContainer(shown);
            shown.setPayment(sheet.properties.value("payment"));
            QCOMPARE(shown.heading(), QStringLiteral("Chiqim to'lov #7"));
        }
        // The result of the pop is the only sign of a change: true brings a second read, an
        // invalid QVariant none.
        nav.pop(result);
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/payments"), reads);
    }
};

} // namespace test_payments_register

using test_payments_register::PaymentsRegisterTest;
// The macro sits at global scope, where the using-declaration above makes the class visible. The
// .moc include has to stay below the class, as it defines the meta-object of a Q_OBJECT class
// declared in a .cpp file.
QTEST_MAIN(PaymentsRegisterTest)
#include "test_payments_register.moc"
