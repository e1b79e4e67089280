/*
 * Checks that the report, assistant and receiving-scan calls send the expected requests and turn
 * server replies into the expected results. ops() maps a name to one endpoint call whose outcome
 * is flattened to JSON; data rows pick a call by that name and give the expected text, so
 * requests, results, timeouts and malformed replies share one table. The image calls read small
 * files that initTestCase() writes, and Qt Test runs that slot before the others. A file name that
 * is never written there stands for an unreadable photo.
 */
#include "backoffice/receiving_endpoints.h"
#include "backoffice/report_endpoints.h"
#include "endpoint_cases.h"

#include <QTimeZone>

namespace test_report_endpoints {
using namespace std::chrono_literals;

namespace {
// Flattens one report line to plain JSON. A value that is neither a number nor text becomes null,
// so a missing cell keeps its place and the later cells stay under their columns.
QJsonArray cells(const QList<ReportValue> &line)
{
    QJsonArray out;
    for (const ReportValue &v : line)
        out << (v.kind == ReportValue::Number ? QJsonValue(v.number)
                : v.kind == ReportValue::Text ? QJsonValue(v.text)
                                              : QJsonValue(QJsonValue::Null));
    return out;
}

// A report that could not be read becomes null, while one that was read but is empty still becomes
// an object with empty lists. The result rows depend on that difference.
QJsonValue table(const std::optional<ReportTable> &r)
{
    if (!r)
        return QJsonValue::Null;
    QJsonArray columns;
    for (const ReportColumn &c : r->columns)
        columns << QJsonObject{
            {"key", c.key}, {"label", c.label}, {"format", c.format}, {"numeric", c.numeric}};
    QJsonArray rows;
    // Each line is appended as one nested array, so the rows stay separate.
    for (const QList<ReportValue> &row : r->rows)
        rows << cells(row);
    return QJsonObject{{"columns", columns},
                       {"rows", rows},
                       {"totals", r->totals ? QJsonValue(cells(*r->totals)) : QJsonValue(QJsonValue::Null)}};
}

// Enough of the figures to tell a read from none.
QJsonValue figures(const std::optional<Indicators> &i)
{
    return i ? QJsonValue(QJsonObject{{"salesSum", i->salesSum}}) : QJsonValue(QJsonValue::Null);
}

// The scan as {"ok", "error", "draft": {"items": the names read}}.
QJsonValue scanned(const ReceivingScan &scan)
{
    // Having a draft is what counts as success; scan.error is looked at only when there is none.
    QJsonObject o{{"ok", scan.draft.has_value()},
                  {"error", scan.draft ? QJsonValue(QJsonValue::Null) : QJsonValue(scan.error)}};
    if (scan.draft) {
        QJsonArray names;
        // A line without a name still adds an entry, an empty string, so the number of items read
        // stays visible.
        for (const ReceivingDraftLine &line : scan.draft->items)
            names << line.rawName.value_or(QString());
        o.insert("draft", QJsonObject{{"items", names}});
    }
    return o;
}

// The role and text here are repeated in the request body that requests_data() expects, so change
// both together.
QList<AssistantTurn> conversation()
{
    return {{"user", "Bugun qancha sotdik?"}};
}

// Each entry holds the HTTP method, the path and a coroutine that makes the call. The lambdas
// capture nothing, because captures would live in the lambda object and not in the coroutine
// frame. They take the context by reference, so it must outlive the task. A new entry here also
// joins the malformed-reply run.
const QHash<QString, Op> &ops()
{
    using R = AppContext;
    using T = QCoro::Task<QJsonValue>;
    static const QHash<QString, Op> all{
        {"loadIndicators",
         {"GET", "/api/indicators",
          [](R &r) -> T { co_return figures(co_await ReportEndpoints::of(r).loadIndicators("week")); }}},
        {"loadReport",
         {"GET", "/api/reports/product-profit",
          [](R &r) -> T { co_return table(co_await ReportEndpoints::of(r).loadReport("product-profit")); }}},
        {"loadReport dated",
         {"GET", "/api/reports/abc",
          [](R &r) -> T {
              // 23:30 here is already the next day in UTC; 02:00 in Tashkent is still the day before here.
              const QDateTime from(QDate(2024, 3, 5), QTime(23, 30));
              // 02:00 at UTC+5 on 6 March is 21:00 UTC on 5 March. The request row still expects
              // to=2024-03-06, so converting to UTC before formatting would show up as a wrong
              // date.
              const QDateTime to(QDate(2024, 3, 6), QTime(2, 0), QTimeZone(5 * 3600));
              co_return table(co_await ReportEndpoints::of(r).loadReport("abc", from, to));
          }}},
        {"askAssistant",
         {"POST", "/api/assistant",
          [](R &r) -> T {
              co_return summary(co_await ReportEndpoints::of(r).askAssistant(conversation()));
          }}},
        {"askAssistant png",
         {"POST", "/api/assistant",
          [](R &r) -> T {
              co_return summary(
                  co_await ReportEndpoints::of(r).askAssistant(conversation(), file("IMG.PNG")));
          }}},
        {"askAssistant heic",
         {"POST", "/api/assistant",
          [](R &r) -> T {
              co_return summary(
                  co_await ReportEndpoints::of(r).askAssistant(conversation(), file("photo.heic")));
          }}},
        {"askAssistant missing image",
         {"POST", "/api/assistant",
          [](R &r) -> T {
              co_return summary(
                  co_await ReportEndpoints::of(r).askAssistant(conversation(), file("gone.png")));
          }}},
        {"executeAssistantAction",
         {"POST", "/api/assistant/execute",
          [](R &r) -> T {
              // The action is handed over as it is; the expected request body carries it under
              // "action".
              const QJsonObject action{{"type", "create_task"}, {"summary", "Vazifa"}};
              co_return summary(co_await ReportEndpoints::of(r).executeAssistantAction(action));
          }}},
        {"scanReceiving",
         {"POST", "/api/assistant/scan-receiving",
          [](R &r) -> T {
              const QStringList paths{file("a.webp"), file("b.gif")};
              co_return scanned(co_await ReceivingEndpoints::of(r).scanReceiving(paths));
          }}},
        {"scanReceiving nothing",
         {"POST", "/api/assistant/scan-receiving",
          [](R &r) -> T {
              co_return scanned(co_await ReceivingEndpoints::of(r).scanReceiving(QStringList()));
          }}},
        {"scanReceiving missing file",
         {"POST", "/api/assistant/scan-receiving",
          [](R &r) -> T {
              // One file exists and the other does not: the result row expects the whole scan to
              // fail, not a draft from the readable file alone.
              const QStringList paths{file("a.webp"), file("gone.jpg")};
              co_return scanned(co_await ReceivingEndpoints::of(r).scanReceiving(paths));
          }}},
    };
    return all;
}
} // namespace

// Slots come in pairs: Qt Test calls the one ending in _data to fill the rows, then runs its
// partner once for each row.
class ReportEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The dated report uses a UTC+5 time as a foreign zone. On a machine at that same offset,
        // a wrong conversion to local time would leave the date unchanged and the row would prove
        // nothing.
        QVERIFY(QDateTime::currentDateTime().offsetFromUtc() != 5 * 3600);
        QVERIFY(files().isValid());
        for (const QString name : {"IMG.PNG", "photo.heic", "a.webp", "b.gif"}) {
            // Each file holds its own name as its bytes, which fixes the base64 text expected in
            // the request rows. The QFile closes at the end of each pass, so the bytes are written
            // out before a call reads them.
            QFile f(file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name.toUtf8());
        }
    }

    void requests_data()
    {
        addCallRequestColumns();
        // The outer brace is left open on purpose: a row closes it with "}" or first appends an
        // "image" member.
        const QString ask = R"({"messages":[{"role":"user","content":"Bugun qancha sotdik?"}])";

        QTest::newRow("indicators") << "loadIndicators"
                                    << "/api/indicators"
                                    << "range=week"
                                    << "";
        QTest::newRow("report without dates") << "loadReport"
                                              << "/api/reports/product-profit"
                                              << ""
                                              << "";
        QTest::newRow("report dates as given") << "loadReport dated"
                                               << "/api/reports/abc"
                                               << "from=2024-03-05&to=2024-03-06"
                                               << "";
        QTest::newRow("ask") << "askAssistant"
                             << "/api/assistant"
                             << "" << ask + "}";
        // The upper-case extension of IMG.PNG must still give image/png.
        QTest::newRow("ask with a png")
            << "askAssistant png"
            << "/api/assistant"
            << "" << ask + R"(,"image":{"data":"SU1HLlBORw==","mediaType":"image/png"}})";
        // A .heic file is sent with the media type image/jpeg.
        QTest::newRow("ask with another photo")
            << "askAssistant heic"
            << "/api/assistant"
            << "" << ask + R"(,"image":{"data":"cGhvdG8uaGVpYw==","mediaType":"image/jpeg"}})";
        // gone.png is never written, so there is no photo to send; the empty path, query and body
        // stand for no request.
        QTest::newRow("ask with a missing photo") << "askAssistant missing image"
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("execute") << "executeAssistantAction"
                                 << "/api/assistant/execute"
                                 << ""
                                 << R"({"action":{"type":"create_task","summary":"Vazifa"}})";
        // The images must keep the order of the paths, a.webp before b.gif, each with its own
        // media type.
        QTest::newRow("scan")
            << "scanReceiving"
            << "/api/assistant/scan-receiving"
            << ""
            << R"({"images":[{"data":"YS53ZWJw","mediaType":"image/webp"},{"data":"Yi5naWY=","mediaType":"image/gif"}]})";
        QTest::newRow("scan nothing") << "scanReceiving nothing"
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("scan with a missing file") << "scanReceiving missing file"
                                                  << ""
                                                  << ""
                                                  << "";
    }
    void requests() { checkRequestRow(ops()); }

    void results_data()
    {
        // A scripted reply is written as the status, a space and the body, as in "503 {}".
        addCallResultColumns();
        const QString net = WriteRule::kNetwork;
        // An answer that cannot be read, or a 5xx, is the server's fault.
        const QString server = WriteRule::kServer;

        addReadRows("loadIndicators", R"(200 {"data":{"totals":{"salesSum":5}}})", R"({"salesSum":5})",
                    "null");
        // Cells follow the column order, not the row's own members: {"profit":"x"} has no name, so
        // it becomes [null,"x"], and the totals {"profit":5} become [null,5]. Text in a money
        // column stays text, and a missing label or format becomes an empty string.
        addReadRows(
            "loadReport",
            R"(200 {"columns":[{"key":"name","label":"Nomi"},{"key":"profit","format":"money","align":"center"}],)"
            R"("rows":[{"name":"Cola","profit":5},{"profit":"x"}],"totals":{"profit":5}})",
            R"({"columns":[{"key":"name","label":"Nomi","format":"","numeric":false},)"
            R"({"key":"profit","label":"","format":"money","numeric":true}],)"
            R"("rows":[["Cola",5],[null,"x"]],"totals":[null,5]})",
            "null");
        // A boolean turns into the text "true", while null and a nested object both turn into an
        // empty cell.
        QTest::newRow("report values of every kind")
            << "loadReport"
            << R"(200 {"columns":[{"key":"a"},{"key":"b"},{"key":"c"}],)"
               R"("rows":[{"a":true,"b":null,"c":{"x":1}}]})"
            << R"({"columns":[{"key":"a","label":"","format":"","numeric":false},)"
               R"({"key":"b","label":"","format":"","numeric":false},)"
               R"({"key":"c","label":"","format":"","numeric":false}],)"
               R"("rows":[["true",null,null]],"totals":null})";
        // Missing columns and rows still make a report, an empty one. The rows below show that a
        // member of the wrong kind gives no report at all.
        QTest::newRow("report needs no data") << "loadReport"
                                              << R"(200 {"data":null})"
                                              << R"({"columns":[],"rows":[],"totals":null})";
        QTest::newRow("report totals of another kind") << "loadReport"
                                                       << R"(200 {"rows":[],"totals":[1]})"
                                                       << "null";
        QTest::newRow("report rows of another kind") << "loadReport"
                                                     << R"(200 {"rows":{"name":"Cola"}})"
                                                     << "null";
        QTest::newRow("report row not an object") << "loadReport"
                                                  << R"(200 {"columns":[{"key":"name"}],"rows":[1]})"
                                                  << "null";

        addWriteRows("askAssistant", R"(200 {"data":{"reply":"Salom","action":{"type":"scan_receiving"}}})",
                     R"({"ok":true,"error":null,"reply":"Salom","action":{"type":"scan_receiving"}})",
                     {"Javob olinmadi"});
        // A null action is left out of the result and does not make the answer fail.
        QTest::newRow("answer without action") << "askAssistant"
                                               << R"(200 {"data":{"reply":"Salom","action":null}})"
                                               << R"({"ok":true,"error":null,"reply":"Salom"})";
        QTest::newRow("answer without reply") << "askAssistant"
                                              << R"(200 {"data":{"action":{}}})" << failed("Javob olinmadi");
        // The server's own error text wins over the fallback message, even with status 200.
        QTest::newRow("answer without reply, error")
            << "askAssistant"
            << R"(200 {"data":{},"error":"Limit"})" << failed("Limit");
        // Data of the wrong kind counts as a server fault, unlike an object that merely lacks the
        // reply.
        QTest::newRow("answer data a list") << "askAssistant"
                                            << R"(200 {"data":[]})" << failed(server);
        QTest::newRow("answer 503") << "askAssistant"
                                    << "503 {}" << failed(server);
        // The scripted 200 plays no part: the photo cannot be read, and that is reported with the
        // network message.
        QTest::newRow("unreadable photo") << "askAssistant missing image"
                                          << "200 {}" << failed(net);

        addWriteRows("executeAssistantAction", R"(200 {"data":{"result":"Vazifa yaratildi"}})",
                     R"({"ok":true,"error":null,"result":"Vazifa yaratildi"})",
                     {"Bajarilmadi", "Tarmoq xatosi"});
        QTest::newRow("executed without result")
            << "executeAssistantAction"
            << R"(200 {"data":{"result":null}})" << failed("Bajarilmadi");

        addWriteRows("scanReceiving", R"(200 {"data":{"items":[{"rawName":"Cola"}]}})",
                     R"({"ok":true,"error":null,"draft":{"items":["Cola"]}})", {"Hujjat o'qilmadi"});
        QTest::newRow("scan data a list") << "scanReceiving"
                                          << R"(200 {"data":[]})" << failed(server);
        // An empty list of paths has its own message, different from that of a file that cannot be
        // read.
        QTest::newRow("scan of nothing") << "scanReceiving nothing"
                                         << "200 {}" << failed("Rasm yo'q");
        QTest::newRow("scan unreadable file") << "scanReceiving missing file"
                                              << "200 {}" << failed(net);
    }
    void results() { checkResultRow(ops()); }

    // The AI calls wait longer than the client's default; a read does not.
    void aiCallsOutwaitTheDefaultTimeout_data()
    {
        // The column names must match the QFETCH names in the test below.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("expected");
        QTest::newRow("read gives up") << "loadIndicators"
                                       << "null";
        QTest::newRow("ask waits") << "askAssistant"
                                   << R"({"ok":true,"error":null,"reply":"Salom"})";
        QTest::newRow("execute waits") << "executeAssistantAction"
                                       << R"({"ok":true,"error":null,"result":"Salom"})";
        // The slow reply has no items, which gives a draft with an empty list and not a failure.
        QTest::newRow("scan waits") << "scanReceiving"
                                    << R"({"ok":true,"error":null,"draft":{"items":[]}})";
    }
    void aiCallsOutwaitTheDefaultTimeout()
    {
        QFETCH(QString, call);
        QFETCH(QString, expected);
        TestContext t;
        AppContext::Options o = t.options();
        // The timeouts are changed in the options before the context is built from them.
        o.timeouts = {300ms, 300ms};
        t.context = std::make_unique<AppContext>(o);
        // Assigning the new context destroys any earlier one, so the container has to be given the
        // new pointer after that.
        dorvexa::testing::useContainer(t.context.get());
        // One body serves all the rows: "reply" is for the ask and "result" for the execute call.
        FakeReply slow =
            FakeReply::json(200, QJsonObject{{"data", QJsonObject{{"reply", "Salom"}, {"result", "Salom"}}}});
        // Four times the 300 ms set above, so a call that kept those timeouts would give up well
        // before the reply.
        slow.delayMs = 1200;
        // value() returns a default Op for an unknown name, so the call column must match a key of
        // ops() exactly.
        QCOMPARE(jsonText(runOp(ops().value(call), slow, t)), normalised(expected));
    }

    void malformedRepliesNeverCrash() { runCorpus(ops(), {200, 201, 400}); }
};

} // namespace test_report_endpoints

using test_report_endpoints::ReportEndpointsTest;
// Defines main(), so it stands outside the namespace. The .moc include after it is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ReportEndpointsTest)
#include "test_report_endpoints.moc"
