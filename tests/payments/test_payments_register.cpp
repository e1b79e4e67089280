#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/payments/payment_detail_state.h"
#include "features/payments/payments_screen_state.h"
#include "features/payments/receiving_picker.h"
#include "qml_harness.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_payments_register {
namespace {

struct Screen
{
    Screen()
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    PaymentsScreenState state;
};

struct Sheet
{
    explicit Sheet(const QJsonObject &payment)
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
        state.setPayment(QVariant::fromValue(*Payment::fromJson(payment)));
    }
    PaymentDetailState state;
};

QJsonObject payment(int n, const QString &type = "OUTGOING", const QJsonObject &more = {})
{
    QJsonObject p = more;
    p.insert("id", QStringLiteral("P%1").arg(n));
    p.insert("number", n);
    p.insert("type", type);
    if (!p.contains("amount"))
        p.insert("amount", 1000);
    return p;
}

// `count` payments from `first` on, of one type.
QJsonArray page(int first, int count, const QString &type = "OUTGOING")
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(payment(first + i, type));
    return out;
}

FakeReply data(const QJsonArray &rows)
{
    return FakeReply::json(QJsonObject{{"data", rows}});
}

// A register of `total` outgoing payments, paged by take and skip.
void serveRegister(TestContext &t, int total)
{
    t.server.on("GET", "/api/payments", [total](const RecordedRequest &r) {
        const int skip = r.queryValue("skip").toInt();
        const int take = r.queryValue("take").toInt();
        return data(page(skip + 1, std::max(0, std::min(take, total - skip))));
    });
}

QList<QPair<QString, QString>> lastQuery(TestContext &t)
{
    return t.server.requestsTo("GET", "/api/payments").last().query;
}

QStringList titles(const PaymentsScreenState &s)
{
    QStringList out;
    for (const PaymentRow &r : s.visibleRows().items())
        out << r.subtitle.section(' ', 0, 0);
    return out;
}

const QJsonObject kPaid{{"id", "P1"},
                        {"number", 7},
                        {"type", "OUTGOING"},
                        {"amount", 1000},
                        {"comment", "Avans"},
                        {"allocations", QJsonArray{QJsonObject{{"id", "A1"},
                                                               {"amount", 400},
                                                               {"receiving", QJsonObject{{"number", 12}}},
                                                               {"invoice", QJsonObject{{"number", 7}}}}}}};

} // namespace

class PaymentsRegisterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "Africa/Lagos"); } // UTC+1 all year

    // Pages of 30: the next near the end only, none after a short page.
    void paging_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("more");   // after the first page
        QTest::addColumn<int>("finally"); // rows after scrolling near the end
        QTest::newRow("a full page, then a short one") << 45 << true << 45;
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
        QCOMPARE(lastQuery(t), (QList<QPair<QString, QString>>{{"take", "30"}, {"skip", "0"}}));
        QCOMPARE(screen.state.hasMore(), more);
        QCOMPARE(screen.state.status(), total ? QStringLiteral("ready") : QStringLiteral("empty"));
        screen.state.scrolled(301);
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/payments"), 1);
        screen.state.scrolled(300);
        screen.state.scrolled(0); // a second call while the page loads asks nothing
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/payments"), more ? 2 : 1);
        if (more)
            QCOMPARE(lastQuery(t), (QList<QPair<QString, QString>>{{"take", "30"}, {"skip", "30"}}));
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
        QCOMPARE(query.query.size(), sent.isEmpty() ? 2 : 3);
        QCOMPARE(screen.state.appliedSearch(), sent);
    }

    // An older search's page, answering last, never shows.
    void newerSearchWins()
    {
        TestContext t;
        t.server.on("GET", "/api/payments", [](const RecordedRequest &r) {
            const QString s = r.queryValue("search");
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
            if (r.queryValue("search") == "x")
                return data(page(1, 3, "OUTGOING"));
            if (skip == 0)
                return data(page(1, 30, "OUTGOING"));
            return data(page(31, 5, "INCOMING"));
        });
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        settleNetwork(t);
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
        QCOMPARE(t.server.count("GET", "/api/payments"), 2);

        // Nothing matches anywhere: "nothing found" once no page remains.
        screen.state.submitSearch("x");
        settleNetwork(t);
        QCOMPARE(screen.state.status(), QStringLiteral("ready"));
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
        QTest::newRow("no ISO date, no counterparty")
            << payment(7, "OUTGOING", {{"date", "05.03.2025"}, {"counterparty", QJsonValue::Null}}) << "—"
            << "#7 · "
            << "" << QString(QChar(0x2212)) + "1,000";
        QTest::newRow("labels of every document")
            << kPaid << "—"
            << "#7 · "
            << "Qabul #12, Hisob #7" << QString(QChar(0x2212)) + "1,000";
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
        QVERIFY(!Payment::fromJson(QJsonObject{{"number", 1}}));
    }

    // The sheet's lines and whether part of the payment is left to allocate.
    void sheetTexts_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("unallocated");
        QTest::addColumn<bool>("canAllocate");
        QTest::addColumn<QStringList>("allocations");
        const auto allocs = [](std::initializer_list<double> amounts) {
            QJsonArray out;
            int n = 0;
            for (double a : amounts)
                out.append(QJsonObject{{"id", QString::number(++n)}, {"amount", a}});
            return out;
        };
        QTest::newRow("fully allocated")
            << payment(1, "OUTGOING", {{"allocations", allocs({600, 400})}}) << "0 so'm" << false
            << QStringList{"Bog'lama · 600 so'm", "Bog'lama · 400 so'm"};
        QTest::newRow("within a cent") << payment(1, "OUTGOING", {{"allocations", allocs({999.995})}})
                                       << "0 so'm" << false << QStringList{"Bog'lama · 1,000 so'm"};
        QTest::newRow("two cents left") << payment(1, "OUTGOING", {{"allocations", allocs({999.98})}})
                                        << "0 so'm" << true << QStringList{"Bog'lama · 1,000 so'm"};
        QTest::newRow("500 over") << payment(1, "OUTGOING", {{"allocations", allocs({1500})}}) << "-500 so'm"
                                  << false << QStringList{"Bog'lama · 1,500 so'm"};
        QTest::newRow("receiving and invoice: the receiving's title")
            << kPaid << "600 so'm" << true << QStringList{"Qabul #12 · 400 so'm"};
        QTest::newRow("none") << payment(1) << "1,000 so'm" << true << QStringList{};
    }
    void sheetTexts()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, unallocated);
        QFETCH(bool, canAllocate);
        QFETCH(QStringList, allocations);
        TestContext t;
        Sheet sheet(json);
        QCOMPARE(sheet.state.unallocatedText(), unallocated);
        QCOMPARE(sheet.state.canAllocate(), canAllocate);
        QStringList shown;
        for (const QVariant &a : sheet.state.allocationList())
            shown << a.toMap().value("title").toString() + " · " + a.toMap().value("amount").toString();
        QCOMPARE(shown, allocations);
    }

    void sheetHeading()
    {
        TestContext t;
        Sheet sheet(payment(9, "INCOMING",
                            {{"date", "2025-03-05T03:30:00Z"},
                             {"account", QJsonObject{{"id", "ca-1"}, {"name", "Kassa"}}},
                             {"comment", ""}}));
        QCOMPARE(sheet.state.heading(), QStringLiteral("Kirim to'lov #9"));
        QCOMPARE(sheet.state.amountText(), QStringLiteral("+1,000 so'm"));
        QCOMPARE(sheet.state.counterparty(), QStringLiteral("—"));
        QCOMPARE(sheet.state.dateText(), QStringLiteral("05.03.2025 04:30:00"));
        QCOMPARE(sheet.state.account(), QStringLiteral("Kassa"));
        QCOMPARE(sheet.state.comment(), QString());
        Sheet out(kPaid);
        QCOMPARE(out.state.heading(), QStringLiteral("Chiqim to'lov #7"));
        QCOMPARE(out.state.amountText(), QString(QChar(0x2212)) + "1,000 so'm");
        QCOMPARE(out.state.account(), QString());
        QCOMPARE(out.state.comment(), QStringLiteral("Avans"));
    }

    // Each action of the sheet: what goes out, and the sheet's answer.
    void sheetActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("input"); // the dialog's answer
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QJsonValue>("sent"); // undefined: nothing sent
        QTest::addColumn<QString>("said");    // empty: done
        const FakeReply ok = FakeReply::json(QJsonObject{{"data", QJsonObject{}}});
        const QVariantMap emptied{{"amount", ""}, {"comment", " Tuzatildi "}};
        QTest::newRow("edit, amount emptied: the comment only")
            << "edit" << QVariant(emptied) << QByteArray("PUT") << "/api/payments/P1" << ok
            << QJsonValue(QJsonObject{{"comment", "Tuzatildi"}}) << "";
        QTest::newRow("edit, comma") << "edit" << QVariant(QVariantMap{{"amount", "1500,5"}, {"comment", ""}})
                                     << QByteArray("PUT") << "/api/payments/P1" << ok
                                     << QJsonValue(QJsonObject{{"amount", 1500.5}, {"comment", ""}}) << "";
        QTest::newRow("edit, blank between groups: amount left out")
            << "edit" << QVariant(QVariantMap{{"amount", "1 500"}, {"comment", "c"}}) << QByteArray("PUT")
            << "/api/payments/P1" << ok << QJsonValue(QJsonObject{{"comment", "c"}}) << "";
        QTest::newRow("edit cancelled")
            << "edit" << QVariant(false) << QByteArray("PUT") << "/api/payments/P1" << ok
            << QJsonValue(QJsonValue::Undefined) << "-";
        QTest::newRow("edit refused without a body")
            << "edit" << QVariant(emptied) << QByteArray("PUT") << "/api/payments/P1" << FakeReply::empty(400)
            << QJsonValue(QJsonObject{{"comment", "Tuzatildi"}}) << "Saqlanmadi";
        QTest::newRow("unlink") << "unlink" << QVariant() << QByteArray("DELETE")
                                << "/api/payments/P1/allocations/A1" << ok << QJsonValue(QJsonValue::Null)
                                << "";
        QTest::newRow("unlink refused without a body")
            << "unlink" << QVariant() << QByteArray("DELETE") << "/api/payments/P1/allocations/A1"
            << FakeReply::empty(400) << QJsonValue(QJsonValue::Null) << "Xato";
        QTest::newRow("delete confirmed") << "delete" << QVariant(true) << QByteArray("DELETE")
                                          << "/api/payments/P1" << ok << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("delete refused")
            << "delete" << QVariant(true) << QByteArray("DELETE") << "/api/payments/P1"
            << FakeReply::json(400, QJsonObject{{"error", "Yopilgan"}}) << QJsonValue(QJsonValue::Null)
            << "Yopilgan";
        QTest::newRow("delete not confirmed")
            << "delete" << QVariant(false) << QByteArray("DELETE") << "/api/payments/P1" << ok
            << QJsonValue(QJsonValue::Undefined) << "-";
        QTest::newRow("allocate the remainder")
            << "allocate:R1" << QVariant("250") << QByteArray("POST") << "/api/payments/P1/allocations" << ok
            << QJsonValue(QJsonObject{{"receivingId", "R1"}, {"amount", 250}}) << "";
        QTest::newRow("allocate to a paid receiving, empty field")
            << "allocate:R2" << QVariant("") << QByteArray("POST") << "/api/payments/P1/allocations" << ok
            << QJsonValue(QJsonValue::Undefined) << "-";
        QTest::newRow("allocate refused")
            << "allocate:R1" << QVariant("250") << QByteArray("POST") << "/api/payments/P1/allocations"
            << FakeReply::json(400, QJsonObject{{"error", "Ko'p"}})
            << QJsonValue(QJsonObject{{"receivingId", "R1"}, {"amount", 250}}) << "Ko'p";
    }
    void sheetActions()
    {
        QFETCH(QString, action);
        QFETCH(QVariant, input);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QJsonValue, sent);
        QFETCH(QString, said);
        TestContext t;
        t.server.on(method, path, reply);
        t.server.on("GET", "/api/receivings",
                    data({QJsonObject{{"id", "R1"}, {"number", 4}, {"total", 1000}, {"paid", 750}},
                          QJsonObject{{"id", "R2"}, {"number", 5}, {"total", 1000}, {"paid", 1000}}}));
        Sheet sheet(kPaid);
        QSignalSpy done(&sheet.state, &PaymentDetailState::done);
        auto &nav = t->get<Navigator>();
        if (action == "edit") {
            sheet.state.edit();
            QTRY_COMPARE(nav.depth(), 2);
            QCOMPARE(nav.routes().last().url, PaymentDetailState::editDialogUrl());
            QCOMPARE(nav.routes().last().properties.value("amount").toString(), QStringLiteral("1000"));
            QCOMPARE(nav.routes().last().properties.value("comment").toString(), QStringLiteral("Avans"));
            nav.pop(input);
        } else if (action == "unlink") {
            sheet.state.unlink(0);
        } else if (action == "delete") {
            sheet.state.remove();
            QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), input));
        } else {
            sheet.state.allocate();
            QVERIFY(answer(t, receivingpicker::sheetUrl(), action.section(':', 1)));
            QTRY_COMPARE(nav.depth(), 2);
            const auto dialog = nav.routes().last();
            QCOMPARE(dialog.url, KitDialogs::inputDialogUrl());
            const bool paid = action.endsWith("R2");
            QCOMPARE(dialog.properties.value("title").toString(),
                     paid ? QStringLiteral("Qabul #5 ga birlashtirish")
                          : QStringLiteral("Qabul #4 ga birlashtirish"));
            QCOMPARE(dialog.properties.value("text").toString(), paid ? QString() : QStringLiteral("250"));
            QCOMPARE(dialog.properties.value("confirmText").toString(), QStringLiteral("Birlashtirish"));
            nav.pop(input);
        }
        settleNetwork(t);
        QVERIFY(!sheet.state.busy());
        const auto requests = t.server.requestsTo(method, path);
        if (sent.isUndefined()) {
            QVERIFY(requests.isEmpty());
        } else {
            QCOMPARE(requests.size(), 1);
            if (!sent.isNull())
                QCOMPARE(requests[0].json, sent);
            QVERIFY(requests[0].hasHeader("Idempotency-Key"));
        }
        QCOMPARE(done.count(), said.isEmpty() ? 1 : 0);
        if (!said.isEmpty() && said != "-")
            QCOMPARE(lastSnack(t->get<Snackbar>()), said);
    }

    // An amount of 0 or less is refused: the dialog opens again with the
    // amount and the comment as typed and the reason under the amount;
    // nothing is sent until a good amount is confirmed, which then goes with
    // that comment.
    void refusedEditKeepsTyping_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        QTest::newRow("zero with a comma") << "0,0";
    }
    void refusedEditKeepsTyping()
    {
        QFETCH(QString, amount);
        TestContext t;
        t.server.on("PUT", "/api/payments/P1", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        Sheet sheet(kPaid);
        QSignalSpy done(&sheet.state, &PaymentDetailState::done);
        auto &nav = t->get<Navigator>();
        sheet.state.edit();
        QTRY_COMPARE(nav.depth(), 2);
        QVERIFY(nav.routes().last().properties.value("amountError").toString().isEmpty());
        nav.pop(QVariantMap{{"amount", amount}, {"comment", " Qaytarildi "}});

        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), PaymentDetailState::kAmountMissing);
        QTRY_COMPARE(nav.depth(), 2);
        const auto again = nav.routes().last();
        QCOMPARE(again.url, PaymentDetailState::editDialogUrl());
        QCOMPARE(again.properties.value("amount").toString(), amount);
        QCOMPARE(again.properties.value("comment").toString(), QStringLiteral(" Qaytarildi "));
        QCOMPARE(again.properties.value("amountError").toString(), PaymentDetailState::kAmountMissing);
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("PUT", "/api/payments/P1"), 0);

        nav.pop(QVariantMap{{"amount", "900"}, {"comment", again.properties.value("comment")}});
        QTRY_COMPARE(done.count(), 1);
        const auto puts = t.server.requestsTo("PUT", "/api/payments/P1");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].json, QJsonValue(QJsonObject{{"amount", 900}, {"comment", "Qaytarildi"}}));
        settleNetwork(t);
    }

    // The edit dialog shows the reason under the amount, and typing clears it.
    void editDialogShowsTheReason()
    {
        TestContext t;
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *dialog = qml.load("import Dorvexa.Payments\n"
                                      "PaymentEditDialog { amount: \"0\"; comment: \"Qaytarildi\";"
                                      " amountError: \"Summani kiriting\" }");
        QVERIFY2(dialog, qml.why());
        QQuickItem *amount = qml.find("editAmount");
        QVERIFY(amount);
        QCOMPARE(amount->property("errorText").toString(), PaymentDetailState::kAmountMissing);
        QCOMPARE(qml.find("editComment")->property("text").toString(), QStringLiteral("Qaytarildi"));
        QMetaObject::invokeMethod(amount, "edited", Q_ARG(QString, QStringLiteral("5")));
        QCOMPARE(dialog->property("amount").toString(), QStringLiteral("5"));
        QCOMPARE(amount->property("errorText").toString(), QString());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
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
            screen.state.showPayment(1);
            QTRY_COMPARE(nav.depth(), 2);
            const auto sheet = nav.routes().last();
            QCOMPARE(sheet.url, PaymentDetailState::sheetUrl());
            QCOMPARE(sheet.kind, Navigator::Sheet);
            PaymentDetailState shown;
            dorvexa::testing::handContainer(shown);
            shown.setPayment(sheet.properties.value("payment"));
            QCOMPARE(shown.heading(), QStringLiteral("Chiqim to'lov #7"));
        }
        nav.pop(result);
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/payments"), reads);
    }
};

} // namespace test_payments_register

using test_payments_register::PaymentsRegisterTest;
QTEST_MAIN(PaymentsRegisterTest)
#include "test_payments_register.moc"
