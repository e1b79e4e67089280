/*
 * Tests the document lists, the sheet that opens from a row, and the picker that moves a return to
 * another sale. A ListedDoc read from JSON becomes a DocRow in the list, then travels as a route
 * property to the sheet, which loads the full document by its id. Results go back through the
 * navigator: a sheet closed with true makes the list read again, and the picker hands over the
 * chosen sale. List and Sheet build the states without QML, and the last tests load the real
 * pages. Actions on a return need a loaded document, except deleting, which works from the row
 * alone.
 */
#include "../support/shell_fixture.h"
#include "../support/failed_read_view.h"
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/documents/doc_list_screen_state.h"
#include "features/documents/doc_sheet_state.h"
#include "features/documents/sale_picker_state.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Stands in for the QML engine: it hands over the container, sets the kind and then completes the
// state. Completion comes last because the read needs both. No load is called here, yet listReads
// sees one request, so building a List is enough to start reading.
struct List
{
    explicit List(const QString &kind)
    {
        dorvexa::testing::handContainer(state);
        state.setKind(kind);
        state.classBegin();
        state.componentComplete();
    }
    DocListScreenState state;
};

// Opens a sheet the way a list row would, with its kind and its document set before completion.
// The row must be readable, since the optional is dereferenced without a check.
struct Sheet
{
    Sheet(const QString &kind, const QJsonObject &row)
    {
        dorvexa::testing::handContainer(state);
        state.setKind(kind);
        // The document goes in as a ListedDoc value, as the list passes it; the QML tests below
        // give the same property a plain object.
        state.setDoc(QVariant::fromValue(*ListedDoc::fromJson(row)));
        state.classBegin();
        state.componentComplete();
    }
    DocSheetState state;
};

// A text that does not parse gives an empty object, which the row tests would read as a document
// without fields.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Wraps a value in the "data" envelope in which the server sends its answers. An array makes a
// list reply and an object a single document.
FakeReply data(const QJsonValue &v)
{
    return FakeReply::json(QJsonObject{{"data", v}});
}

// What the list knows about the return: no comment and no lines. The full form below adds both, so
// a test can tell which of the two a text came from.
const QJsonObject kReturnRow =
    obj(R"({"id":"r1","number":4,"total":32500,"retailPoint":{"name":"Chilonzor"}})");
const QJsonObject kReturnFull = obj(R"({"id":"r1","number":4,"total":32500,"comment":"c",
            "items":[{"name":"Greenfield","quantity":1,"price":32500,"productId":"p1"}]})");

} // namespace

class DocListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected times are Tashkent times, UTC+5. With the process in another zone, a text made from
    // local time is caught: 09:07 UTC must show as 14:07, where local time would give 10:07.
    void initTestCase() { qputenv("TZ", "Africa/Lagos"); } // UTC+1 all year

    // The party a row names, first rule that applies.
    void party_data()
    {
        QTest::addColumn<QJsonObject>("doc");
        QTest::addColumn<QString>("party");
        // A source warehouse makes the row a movement with an arrow, and a missing target is drawn
        // as a dash.
        QTest::newRow("source only") << obj(R"({"sourceWarehouse":{"name":"A"}})") << "A → —";
        QTest::newRow("both warehouses")
            << obj(R"({"sourceWarehouse":{"name":"A"},"targetWarehouse":{"name":"B"}})") << "A → B";
        // An empty source name is still a source: it stays blank before the arrow and does not
        // turn into a dash.
        QTest::newRow("empty source stays empty")
            << obj(R"({"sourceWarehouse":{"name":""},"targetWarehouse":{"name":"B"}})") << " → B";
        QTest::newRow("warehouse") << obj(R"({"warehouse":{"name":"W"}})") << "W";
        // An empty counterparty name is passed over in favour of the retail point, unlike the
        // empty source above.
        QTest::newRow("empty counterparty, point")
            << obj(R"({"counterparty":{"name":""},"retailPoint":{"name":"P"}})") << "P";
        QTest::newRow("counterparty first")
            << obj(R"({"counterparty":{"name":"C"},"retailPoint":{"name":"P"}})") << "C";
        QTest::newRow("none") << QJsonObject{} << "—";
        // A numeric name and a warehouse that is a plain text are both ignored, which leaves the
        // dash of a document with no party. The document itself still reads.
        QTest::newRow("names of another kind")
            << obj(R"({"counterparty":{"name":5},"warehouse":"W"})") << "—";
    }
    void party()
    {
        QFETCH(QJsonObject, doc);
        QFETCH(QString, party);
        QCOMPARE(ListedDoc::fromJson(doc)->partyText(), party);
    }

    // Number, line count and Tashkent time, joined; the total in so'm.
    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("doc");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("openable");
        // 09:07 UTC becomes 14:07 in Tashkent, shown without seconds. The total 1234567.5 rounds
        // up to 1,234,568 and is grouped with commas, unlike the no-break spaces of the history
        // screen.
        QTest::newRow("full")
            << obj(R"({"id":"d","number":7,"_count":{"items":3},"date":"2025-03-05T09:07:00Z",
                                        "total":1234567.5})")
            << "№7 · 3 ta · 05.03.2025 14:07"
            << "1,234,568 so'm" << true;
        // A missing count and an unreadable date drop out together with their separators. A
        // missing total is shown as 0, and without an id the row cannot be opened.
        QTest::newRow("no count, bad date, no total, no id")
            << obj(R"({"number":"A-1","date":"x"})") << "№A-1"
            << "0 so'm" << false;
        // The number sign stays even when there is no number, and the id alone is enough to make
        // the row openable.
        QTest::newRow("no number") << obj(R"({"id":"d"})") << "№"
                                   << "0 so'm" << true;
        // Servers that keep amounts as decimals send them as text.
        QTest::newRow("figures as decimal texts")
            << obj(R"({"id":"d","number":8,"_count":{"items":"2"},"total":"12500.00"})") << "№8 · 2 ta"
            << "12,500 so'm" << true;
    }
    void rowTexts()
    {
        QFETCH(QJsonObject, doc);
        QFETCH(QString, subtitle);
        QFETCH(QString, total);
        QFETCH(bool, openable);
        // The optional is dereferenced unchecked, so the documents in this table must be readable.
        const DocRow row = DocRow::of(*ListedDoc::fromJson(doc));
        QCOMPARE(row.subtitle, subtitle);
        QCOMPARE(row.totalText, total);
        QCOMPARE(row.openable, openable);
    }

    // The list reads its kind; a failed read is an error, not "no documents".
    void listReads_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("status");
        // The second document has no id. The list still accepts it, and opensSheet checks that
        // such a row opens nothing.
        QTest::newRow("documents") << data(QJsonArray{obj(R"({"id":"t1","number":1})"),
                                                      obj(R"({"number":2})")})
                                   << "ready";
        QTest::newRow("none") << data(QJsonArray{}) << "empty";
        QTest::newRow("500") << FakeReply::json(500, QJsonObject{}) << "failed";
        QTest::newRow("404") << FakeReply::json(404, QJsonObject{}) << "failed";
        // An object where a list belongs is a failure and not an empty list, just like an error
        // status.
        QTest::newRow("data not a list") << data(QJsonObject{}) << "failed";
        // A total that is no number is a malformed answer, never a total of 0.
        QTest::newRow("a total that is no number")
            << data(QJsonArray{obj(R"({"id":"t1","number":1,"total":1000})"),
                               obj(R"({"id":"t2","number":2,"total":"besh ming"})")})
            << "failed";
    }
    void listReads()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, status);
        TestContext t;
        t.server.on("GET", "/api/transfers", reply);
        List list("transfers");
        QTRY_COMPARE(list.state.status(), status);
        // Building the list sends one request, and a failed answer is not followed by a repeat.
        QCOMPARE(t.server.count("GET", "/api/transfers"), 1);
    }

    // A row opens the sheet with its kind and document; a change there reloads.
    void opensSheet()
    {
        TestContext t;
        t.server.on("GET", "/api/orders",
                    data(QJsonArray{obj(R"({"number":1})"), obj(R"({"id":"o2","number":2})")}));
        List list("orders");
        QTRY_COMPARE(list.state.status(), QStringLiteral("ready"));
        auto &nav = t->get<Navigator>();
        list.state.openDetail(0); // no id: nothing
        // Nothing is expected to happen, so there is no change to wait for. Pending events are run
        // first, as a sheet pushed late would otherwise go unseen.
        QVERIFY(eventsDrained());
        // A depth of 1 is the base route alone; an opened sheet makes it 2.
        QCOMPARE(nav.depth(), 1);
        list.state.openDetail(1);
        QTRY_COMPARE(nav.depth(), 2);
        const auto sheet = nav.routes().last();
        QCOMPARE(sheet.url, DocListScreenState::sheetUrl());
        QCOMPARE(sheet.kind, Navigator::Sheet);
        QCOMPARE(sheet.properties.value("kind").toString(), QStringLiteral("orders"));
        // The route carries the ListedDoc itself, so the sheet can show the row's data before its
        // own read has ended.
        QCOMPARE(sheet.properties.value("doc").value<ListedDoc>().id, std::optional<QString>("o2"));
        // An empty result means the sheet was closed without a change, so the count of reads stays
        // at 1.
        nav.pop(QVariant());
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/orders"), 1);
        list.state.openDetail(1);
        QTRY_COMPARE(nav.depth(), 2);
        // The value true reports a change, and the list answers it with a second read.
        nav.pop(true);
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/orders"), 2);
    }

    // Priced and unpriced lines; the footer shows the document's total.
    void lines_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QStringList>("subtitles");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<bool>("priced");
        // One line with a price makes the whole sheet priced, so the line without one shows 0
        // instead of a bare quantity. The first line gives 2 × 1,500 = 3,000. The footer still
        // says 5,000, so it is taken from the document and not summed from the lines.
        QTest::newRow("some priced")
            << data(obj(R"({"id":"d1","number":9,"total":5000,"items":[{"name":"A","quantity":2,"price":1500},
                                                          {"name":"B","quantity":1}]})"))
            << QStringList{"2 × 1,500 so'm", "1 × 0 so'm"} << QStringList{"3,000 so'm", "0 so'm"} << true;
        // A null price counts as no price. With no priced line the quantities are shown in pieces
        // and the line totals stay empty; 2.5 keeps its fraction.
        QTest::newRow("no prices")
            << data(obj(R"({"id":"d1","number":9,"total":5000,"items":[{"name":"A","quantity":2},
                                                          {"name":"B","quantity":2.5,"price":null}]})"))
            << QStringList{"2 dona", "2.5 dona"} << QStringList{"", ""} << false;
        // The list row carried no items, so there are no lines to fall back on, but the title,
        // number and total of the row remain.
        QTest::newRow("failed: the row has no lines")
            << FakeReply::json(500, QJsonObject{}) << QStringList{} << QStringList{} << false;
    }
    void lines()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QStringList, subtitles);
        QFETCH(QStringList, totals);
        QFETCH(bool, priced);
        TestContext t;
        t.server.on("GET", "/api/invoices/d1", reply);
        // The counterparty is given here and in none of the replies, so the title "Aziz" must
        // survive the arrival of the full document.
        Sheet sheet("invoices", obj(R"({"id":"d1","number":9,"counterparty":{"name":"Aziz"},"total":5000})"));
        // The lines are replaced when the read ends, so they are looked at only after loading has
        // finished, whether it succeeded or not.
        QTRY_VERIFY(!sheet.state.loading());
        QStringList shownSubtitles, shownTotals;
        for (const QVariant &l : sheet.state.lines()) {
            shownSubtitles << l.toMap().value("subtitle").toString();
            shownTotals << l.toMap().value("lineTotal").toString();
        }
        QCOMPARE(shownSubtitles, subtitles);
        QCOMPARE(shownTotals, totals);
        QCOMPARE(sheet.state.priced(), priced);
        QCOMPARE(sheet.state.totalText(), QStringLiteral("5,000 so'm"));
        QCOMPARE(sheet.state.title(), QStringLiteral("Aziz"));
        QCOMPARE(sheet.state.numberText(), QStringLiteral("№9"));
        QVERIFY(!sheet.state.returnActions());
    }

    // Only a retail return, and only for a user who may change sales.
    void returnActions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("owner, return") << "retail-returns"
                                       << "OWNER" << true;
        QTest::newRow("cashier, return") << "retail-returns"
                                         << "CASHIER" << true;
        QTest::newRow("viewer, return") << "retail-returns"
                                        << "VIEWER" << false;
        // The owner may change sales, so here it is the kind that withholds the actions; in the
        // viewer row it is the role.
        QTest::newRow("owner, transfer") << "transfers"
                                         << "OWNER" << false;
    }
    void returnActions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, role);
        QFETCH(bool, shown);
        TestContext t;
        // The session is stored first and read back after the restart, so the role is the one a
        // started program would find.
        shell::storeSignedIn(t, shell::userJson("u1", role));
        t.restart();
        // The sheet's actions are checked at once, without polling, so the signed-in user has to
        // be known before the sheet is built.
        QTRY_VERIFY(!t->get<AuthController>().state().loading);
        t.server.on("GET", "/api/" + kind + "/r1", data(kReturnFull));
        Sheet sheet(kind, kReturnRow);
        QCOMPARE(sheet.state.returnActions(), shown);
    }

    // Deleting a return asks first; only success closes the sheet.
    void deleteReturn_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("said");
        // Declining sends no request, shows no message and leaves the sheet open.
        QTest::newRow("cancelled") << false << FakeReply::json(QJsonObject{}) << 0 << false << "";
        QTest::newRow("deleted") << true << data(QJsonObject{{"id", "r1"}}) << 1 << true
                                 << "Qaytarma o'chirildi";
        // A refusal without an error text gets the general message. When the server gives a
        // reason, as in the next row, that text is shown instead.
        QTest::newRow("refused") << true << FakeReply::json(400, QJsonObject{}) << 1 << false
                                 << "O'chirilmadi";
        QTest::newRow("refused with a word")
            << true << FakeReply::json(400, QJsonObject{{"error", "Smena yopilgan"}}) << 1 << false
            << "Smena yopilgan";
    }
    void deleteReturn()
    {
        QFETCH(bool, yes);
        QFETCH(FakeReply, reply);
        QFETCH(int, deletes);
        QFETCH(bool, closed);
        QFETCH(QString, said);
        TestContext t;
        t.server.on("GET", "/api/retail-returns/r1", data(kReturnFull));
        t.server.on("DELETE", "/api/retail-returns/r1", reply);
        Sheet sheet("retail-returns", kReturnRow);
        // The done signal is how the sheet asks to be closed, so the spy has to be in place before
        // the action starts.
        QSignalSpy done(&sheet.state, &DocSheetState::done);
        // Deleting does not wait for the full document: the number 4 in the question comes from
        // the list row.
        sheet.state.deleteReturn();
        auto &nav = t->get<Navigator>();
        // The dialog is awaited because the action continues in the background until the user
        // answers.
        QTRY_COMPARE(nav.depth(), 2);
        const auto dialog = nav.routes().last();
        QCOMPARE(dialog.url, Routes::url(Routes::ConfirmDialog));
        QCOMPARE(dialog.properties.value("title").toString(), QStringLiteral("Qaytarmani o'chirish"));
        QCOMPARE(dialog.properties.value("text").toString(),
                 QStringLiteral("Qaytarma #4 o'chiriladi — qoldiq va kassa qaytariladi. Davom etilsinmi?"));
        // Closing the dialog with a value is the user's answer, and the waiting action goes on
        // with it.
        nav.pop(yes);
        settleNetwork(t);
        const auto requests = t.server.requestsTo("DELETE", "/api/retail-returns/r1");
        // Counted before the header check below, which reads the first request and may do so only
        // when one is expected.
        QCOMPARE(requests.size(), deletes);
        if (deletes)
            QVERIFY(requests[0].hasHeader("Idempotency-Key"));
        QCOMPARE(done.count(), closed ? 1 : 0);
        // The busy flag must be released after a refusal and after a cancel too, or the sheet
        // could not be used again.
        QVERIFY(!sheet.state.busy());
        QCOMPARE(lastSnack(t->get<Snackbar>()), said);
    }

    // Moving a return: its full lines, the chosen sale, the comment as it was.
    void moveReturn_data()
    {
        QTest::addColumn<QJsonObject>("full");
        QTest::addColumn<QVariant>("picked");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("said");
        const FakeReply ok = data(kReturnFull);
        // The body takes saleId from the picker, and the comment and the lines from the full
        // document. A line is cut down to product, quantity and price, so its name is not sent.
        QTest::newRow("moved") << kReturnFull << QVariant(QVariantMap{{"id", "s57"}, {"number", "57"}}) << ok
                               << QJsonValue(obj(R"({"saleId":"s57","comment":"c",
                                                     "items":[{"productId":"p1","quantity":1,"price":32500}]})"))
                               << "Chek #57ga biriktirildi — qoldiq to'g'ri omborga ko'chdi";
        // Undefined marks the rows in which no PUT may go out; any other value is the exact body
        // expected.
        const QJsonValue none(QJsonValue::Undefined);
        // An invalid variant is a picker closed without a choice. The move then ends quietly, with
        // no message.
        QTest::newRow("picker dismissed") << kReturnFull << QVariant() << ok << none << "";
        QTest::newRow("refused") << kReturnFull << QVariant(QVariantMap{{"id", "s57"}, {"number", "57"}})
                                 << FakeReply::json(400, QJsonObject{{"error", "Chek yopilgan"}})
                                 << QJsonValue(obj(R"({"saleId":"s57","comment":"c",
                                                     "items":[{"productId":"p1","quantity":1,"price":32500}]})"))
                                 << "Chek yopilgan";
        // A line without a productId cannot be sent, so the whole move stops with a message, even
        // though a sale was picked.
        QTest::newRow("a line without its product")
            << obj(R"({"id":"r1","number":4,"items":[{"name":"A","quantity":1,"price":5}]})")
            << QVariant(QVariantMap{{"id", "s57"}, {"number", "57"}}) << ok << none
            << "Qaytarmada mahsulotsiz qator bor";
    }
    void moveReturn()
    {
        QFETCH(QJsonObject, full);
        QFETCH(QVariant, picked);
        QFETCH(FakeReply, reply);
        QFETCH(QJsonValue, sent);
        QFETCH(QString, said);
        TestContext t;
        t.server.on("GET", "/api/retail-returns/r1", data(full));
        t.server.on("PUT", "/api/retail-returns/r1", reply);
        Sheet sheet("retail-returns", kReturnRow);
        QSignalSpy done(&sheet.state, &DocSheetState::done);
        // The move takes its lines from the full document. Started earlier it would stop with the
        // message that moveBeforeLoad checks.
        QTRY_VERIFY(!sheet.state.loading());
        sheet.state.reassignReturn();
        // The picker's result is supplied directly, as the id and number that the salePicker test
        // shows it to give.
        QVERIFY(answer(t, DocSheetState::salePickerUrl(), picked));
        settleNetwork(t);
        const auto puts = t.server.requestsTo("PUT", "/api/retail-returns/r1");
        // The expected body decides the count: an undefined one means no request at all.
        QCOMPARE(puts.size(), sent.isUndefined() ? 0 : 1);
        if (!puts.isEmpty()) {
            QCOMPARE(puts[0].json, sent);
            QVERIFY(puts[0].hasHeader("Idempotency-Key"));
        }
        // Success is told by the start of its message. The "#" matters, because the refusal "Chek
        // yopilgan" begins with the same word and must not close the sheet.
        QCOMPARE(done.count(), said.startsWith(u"Chek #") ? 1 : 0);
        QVERIFY(!sheet.state.busy());
        QCOMPARE(lastSnack(t->get<Snackbar>()), said);
    }

    // Before the full document came, or when it failed, moving opens no picker.
    void moveBeforeLoad_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // A stalled reply keeps the read open for the whole test, which gives the state before the
        // document has come.
        QTest::newRow("not yet") << FakeReply::stall();
        QTest::newRow("failed") << FakeReply::json(500, QJsonObject{});
        // A document that loaded well but has no lines is treated like one not loaded, as there is
        // nothing to move.
        QTest::newRow("no lines") << data(obj(R"({"id":"r1","items":[]})"));
    }
    void moveBeforeLoad()
    {
        QFETCH(FakeReply, reply);
        TestContext t;
        t.server.on("GET", "/api/retail-returns/r1", reply);
        Sheet sheet("retail-returns", kReturnRow);
        // A stalled read does not finish, so waiting for loading to end would time out. There the
        // test waits until the request has reached the server.
        if (reply.mode == FakeReply::Mode::Normal)
            QTRY_VERIFY(!sheet.state.loading());
        else
            QTRY_COMPARE(t.server.count("GET", "/api/retail-returns/r1"), 1);
        sheet.state.reassignReturn();
        // Pending events are run before checking that no picker was opened, so that one pushed
        // late would be seen.
        QVERIFY(eventsDrained());
        QCOMPARE(t->get<Navigator>().depth(), 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Mahsulotlar hali yuklanmadi"));
    }

    // The picker: the first 40 at once, a query per change, blanks send no
    // term, and only the latest text's answer shows.
    void salePicker()
    {
        TestContext t;
        // The reply depends on the search text: "slow" gives sale s1 after 400 ms, and any other
        // text gives s57 at once. This lets an older answer arrive after a newer one.
        t.server.on("GET", "/api/retail-sales", [](const RecordedRequest &r) {
            const QString q = r.queryValue("q");
            FakeReply reply = FakeReply::json(
                QJsonObject{{"data", q == u"slow" ? QJsonArray{obj(R"({"id":"s1","number":1})")}
                                                  : QJsonArray{obj(R"({"id":"s57","number":57,"total":32500,
                                                          "retailPoint":{"name":"Chilonzor"},
                                                          "date":"2025-03-05T09:07:00Z"})")}}});
            if (q == u"slow")
                reply.delayMs = 400;
            return reply;
        });
        SalePickerState picker;
        dorvexa::testing::handContainer(picker);
        picker.classBegin();
        picker.componentComplete();
        QTRY_COMPARE(picker.shown().count(), 1);
        auto requests = t.server.requestsTo("GET", "/api/retail-sales");
        // The whole query is compared, so the first read must carry the two paging values and no
        // search term at all.
        QCOMPARE(requests.last().query, (QList<QPair<QString, QString>>{{"take", "40"}, {"skip", "0"}}));
        const SalePickRow row = picker.shown().at(0);
        // The title joins the retail point with the Tashkent time, 09:07 UTC plus five hours.
        QCOMPARE(row.title, QStringLiteral("Chilonzor · 05.03.2025 14:07"));
        QCOMPARE(row.subtitle, QStringLiteral("32,500 so'm"));
        picker.setQuery("   ");
        settleNetwork(t);
        requests = t.server.requestsTo("GET", "/api/retail-sales");
        // Blanks still count as a change of text and cause a second read.
        QCOMPARE(requests.size(), 2);
        // The term has to be absent, not merely empty, hence isNull and not isEmpty.
        QVERIFY(requests.last().queryValue("q").isNull());
        // The next text is set at once, so both reads are under way together. The answer for
        // "slow" comes last and must not replace the row of "57".
        picker.setQuery("slow");
        picker.setQuery("57");
        settleNetwork(t);
        // The first read, the blank one and the two quick changes make 4: a newer text does not
        // stop the earlier request from being sent.
        QCOMPARE(t.server.count("GET", "/api/retail-sales"), 4);
        QCOMPARE(picker.shown().at(0).id, QStringLiteral("s57"));
        QSignalSpy chosen(&picker, &PickerSheetState::chosen);
        picker.choose(0);
        QCOMPARE(chosen.count(), 1);
        // The result holds just the id and the number, and the number is given as text although
        // the server sent the figure 57.
        QCOMPARE(chosen[0][0].toMap(), (QVariantMap{{"id", "s57"}, {"number", "57"}}));
    }

    // A failed read on the sheet and on the sale picker is the error with
    // "Qayta urinish", never "Mahsulotlar topilmadi" or "Chek topilmadi";
    // the sheet keeps the lines its list row carried and says so.
    void failedReads_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("then"); // "" (the first read fails) or the picker's next text
        QTest::addColumn<QString>("rowItem");
        QTest::addColumn<QStringList>("never"); // empty: the row's lines stay with a snack
        // The %1 takes the row as a JavaScript object in parentheses, so QML reads it as a value
        // and not as a block.
        const QString sheet = R"(DocSheet { anchors.bottom: parent.bottom; width: parent.width;
                                  kind: "retail-returns"; doc: %1 })";
        const QString picker = "SalePickerSheet { anchors.bottom: parent.bottom; width: parent.width }";
        // The currency word is in the list because a total of 0 so'm after a failed read would
        // look like a real amount.
        const QStringList pickerNever{"Chek topilmadi", "so'm"};
        QTest::newRow("sheet without lines of its row")
            << sheet.arg(R"(({"id": "r1", "number": 4}))") << "/api/retail-returns/r1" << data(kReturnFull)
            << "" << "lineSubtitle" << QStringList{"Mahsulotlar topilmadi", "Jami", "so'm"};
        // The row brings a line of its own, so a failed read is only a failed refresh: the line
        // stays and a message tells of it.
        QTest::newRow("sheet with lines of its row")
            << sheet.arg(R"(({"id": "r1", "number": 4, "items": [{"name": "Non", "quantity": 2}]}))")
            << "/api/retail-returns/r1" << data(kReturnFull) << "" << "lineSubtitle" << QStringList{};
        QTest::newRow("picker, first read")
            << picker << "/api/retail-sales" << data(QJsonArray{obj(R"({"id":"s1","number":1,"total":5})")})
            << "" << "saleRow" << pickerNever;
        // Here the first read succeeds and the next one fails. The sales found for the old text
        // must go, since they do not answer the new one.
        QTest::newRow("picker, another text")
            << picker << "/api/retail-sales" << data(QJsonArray{obj(R"({"id":"s1","number":1,"total":5})")})
            << "57" << "saleRow" << pickerNever;
    }
    void failedReads()
    {
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(FakeReply, answer);
        QFETCH(QString, then);
        QFETCH(QString, rowItem);
        QFETCH(QStringList, never);
        TestContext t;
        const FakeReply failure = FakeReply::json(500, QJsonObject{});
        // With no further text to enter, the first read is the one to fail; otherwise the picker
        // first gets a good answer to work with.
        t.server.on("GET", path, then.isEmpty() ? failure : answer);
        QmlHarness qml;
        // The container is attached before the page is loaded, because the page's states need it
        // as they are created.
        t->attach(&qml.engine);
        QVERIFY2(qml.load(("import QtQuick\nimport Dorvexa.Documents\nItem {\n" + page + "}").toUtf8()),
                 qml.why());
        if (!then.isEmpty()) {
            QTRY_VERIFY(findItem(&qml.window, rowItem));
            // The failure is put in place before the text changes, so it is what the next request
            // meets.
            t.server.on("GET", path, failure);
            QQuickItem *sheet = findItem(&qml.window, "salePicker");
            QVERIFY(sheet);
            // The text is set on the state behind the sheet, which is what typing in the search
            // field comes down to.
            sheet->property("picker").value<QObject *>()->setProperty("query", then);
            // Checking the last request's term makes sure that the new read was sent, before the
            // wait for a quiet network below.
            QTRY_COMPARE(t.server.requestsTo("GET", path).last().queryValue("q"), then);
        }
        QTRY_VERIFY(networkIdle(t));
        QString why;
        if (never.isEmpty()) {
            QTRY_COMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
            QTRY_VERIFY(findItem(&qml.window, rowItem));
            QVERIFY(!findItem(&qml.window, "stateError"));
            // Quantity 2 without a price gives "2 dona". The full reply has one priced line, so
            // this text can come only from the list row.
            QCOMPARE(findItem(&qml.window, rowItem)->property("text").toString(), QStringLiteral("2 dona"));
            QVERIFY2(qml.warnings.isEmpty(), qml.why());
            return;
        }
        QTRY_VERIFY2(showsFailedRead(&qml.window, never, &why), qPrintable(why));
        // In the row with a second text the sales were visible before, so this also checks that
        // the old ones were cleared away.
        QVERIFY(!findItem(&qml.window, rowItem));

        // "Qayta urinish" reads the same thing again.
        t.server.on("GET", path, answer);
        // Counted just before the click, so that the retry must add exactly one request.
        const int asked = t.server.count("GET", path);
        qml.click(findItem(&qml.window, "stateRetry"));
        QTRY_VERIFY(findItem(&qml.window, rowItem));
        QVERIFY(!findItem(&qml.window, "stateError"));
        QCOMPARE(t.server.count("GET", path), asked + 1);
        // The retry must keep the text that failed; starting again without a term would show sales
        // nobody asked for.
        if (!then.isEmpty())
            QCOMPARE(t.server.requestsTo("GET", path).last().queryValue("q"), then);
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The three views load offscreen without a warning.
    void loadInQml_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shows");
        QTest::newRow("list")
            << R"(DocListScreen { anchors.fill: parent; title: "Transfers"; kind: "transfers" })"
            << "docRow";
        // The sheet is placed inside an item that fills the window, which gives its bottom anchor
        // and its width a parent to refer to.
        QTest::newRow("sheet") << R"(Item { anchors.fill: parent; DocSheet { anchors.bottom: parent.bottom;
                                     width: parent.width; kind: "retail-returns"; doc: ({"id": "r1", "number": 4}) } })"
                               << "lineSubtitle";
        QTest::newRow("picker")
            << R"(Item { anchors.fill: parent; SalePickerSheet { anchors.bottom: parent.bottom;
                                      width: parent.width } })"
            << "saleRow";
    }
    void loadInQml()
    {
        QFETCH(QString, page);
        QFETCH(QString, shows);
        TestContext t;
        // All three endpoints are answered for each page, so one setup serves the whole table and
        // no page meets an unknown path.
        t.server.on("GET", "/api/transfers",
                    data(QJsonArray{obj(R"({"id":"t1","number":1,"sourceWarehouse":{"name":"A"}})")}));
        t.server.on("GET", "/api/retail-returns/r1", data(kReturnFull));
        t.server.on("GET", "/api/retail-sales", data(QJsonArray{obj(R"({"id":"s1","number":1})")}));
        QmlHarness qml;
        t->attach(&qml.engine);
        QString error;
        auto window = qml.show(("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Documents\n"
                                "ApplicationWindow { width: 800; height: 700\n" +
                                page + "}")
                                   .toUtf8(),
                               &error);
        // The load error is put into the failure message; without it a page that does not compile
        // would give only an empty window.
        QVERIFY2(window, qPrintable(error));
        // The named item belongs to a row or a line, so finding it shows that the reply was read
        // and passed on to the view.
        QTRY_VERIFY(findItem(window->contentItem(), shows));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(DocListsTest)
#include "test_doc_lists.moc"
