/*
 * Checks how replies to reads and writes are turned into results, using a fake server that is
 * given one reply at a time. For writes, a row names a rule and a reply, the request goes through
 * RepositoryFrame, and the outcome is compared as an ok flag plus an optional error text. Reads
 * are judged by the list they yield, where a reply that cannot be used comes out as an empty list.
 * Two further tests cover path and query encoding, and a set of malformed bodies that must still
 * end in a definite result. Each test function builds its own TestContext, so no route or reply
 * carries over between rows.
 */
#include "backoffice/repository_frame.h"
#include "endpoint_rows.h"
#include "test_context.h"

#include <QDir>
#include <QtTest>

namespace test_repository_frame {
namespace {
using rows::replyOf;

// Turns the rule name of a data row into a WriteRule. A name with no branch, such as "plain", gets
// a rule with nothing but the fallback text, so a new name in the table needs its branch here or
// its row tests the plain rule.
WriteRule ruleNamed(const QString &name)
{
    WriteRule r;
    r.fallback = "Saqlanmadi";
    if (name == "created+data") {
        r.created();
        r.data = NeedData::Object;
    } else if (name == "admin") {
        // Here the 403 carries a readable error, "no", and the administrator text must still win
        // over it.
        r.created();
        r.adminText = "Faqat administrator";
    } else if (name == "adminFirst") {
        r.adminText = "Faqat administrator";
        // The row for this rule sends "403 nope", so the administrator text has to be chosen
        // although the body is not JSON.
        r.adminFirst = true;
    } else if (name == "objectFirst") {
        // The body must be an object before the status counts: even "200 ok" becomes the server's
        // fault, while 400 with {"error":"Z"} still shows Z.
        r.objectFirst = true;
    } else if (name == "emptyFallback") {
        // Separates an empty body from an unreadable one: a bare 400 gives the fallback, "400
        // nope" gives the server text.
        r.emptyBodyFallback = true;
    } else if (name == "bareObject") {
        // A refusal with an object that has no error leaves the error unset, so the caller sees a
        // failure without text. A text body still gives the fallback.
        r.bareObjectNoError = true;
        r.success = {200, 204};
    } else if (name == "only201") {
        // Assigning the list replaces the default statuses, so 200 is refused under this rule.
        r.success = {201};
    } else if (name == "strictData") {
        r.data = NeedData::Object;
        // Data of the wrong type is blamed on the server, while missing data is an ordinary
        // refusal: {"data":[]} gives the server text and {} the fallback.
        r.wrongDataIsFault = true;
    } else if (name == "objectOrAbsent") {
        // Both a missing data field and a null one pass; a number or a list in its place is the
        // server's fault.
        r.data = NeedData::ObjectOrAbsent;
        r.wrongDataIsFault = true;
    } else if (name == "objectOrAbsentRefused") {
        r.data = NeedData::ObjectOrAbsent;
        r.wrongDataIsFault = true;
        // Changes only the case where the whole body is not an object: "200 ok" moves from the
        // server text to the fallback, but {"data":[]} keeps the server text.
        r.nonObjectRefused = true;
    } else if (name == "accepts") {
        r.data = NeedData::Object;
        // Comparing with a JSON true makes the test strict about type, so {"sent":1} is refused
        // just like a missing field.
        r.accepts = [](const QJsonValue &d) { return d.toObject().value("sent") == QJsonValue(true); };
    } else if (name == "vision") {
        // Applies to status 503 alone; a 500 under the same rule keeps the general server text.
        r.text503 = "Server band";
        r.network = "Tarmoq xatosi yoki rasm juda katta";
    }
    return r;
}
} // namespace

// Qt Test runs a slot once for each row its _data partner adds, matching the two by name, so
// renaming one means renaming both.
class RepositoryFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writeJudgement_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error"); // "<none>" for no text

        const QString net = "Tarmoq xatosi — internet kerak";
        // An answer that cannot be read, or a 5xx, is the server's fault.
        const QString server = WriteRule::kServer;
        QTest::newRow("200 ok") << "plain" << R"(200 {"data":{}})" << true << "<none>";
        // A 201 is a failure unless the rule lists it, and since {} holds no error text the
        // fallback is shown.
        QTest::newRow("201 on a 200-only write") << "plain" << "201 {}" << false << "Saqlanmadi";
        QTest::newRow("400 error text") << "plain" << R"(400 {"error":"X"})" << false << "X";
        QTest::newRow("400 empty object") << "plain" << "400 {}" << false << "Saqlanmadi";
        QTest::newRow("400 text body") << "plain" << "400 bad things" << false << "Saqlanmadi";
        QTest::newRow("400 error is a number") << "plain" << R"(400 {"error":5})" << false << server;
        QTest::newRow("400 error is an object") << "plain" << R"(400 {"error":{"a":1}})" << false << server;
        QTest::newRow("502") << "plain" << "502 {}" << false << server;
        QTest::newRow("transport fault") << "plain" << "drop" << false << net;
        QTest::newRow("201 with data") << "created+data" << R"(201 {"data":{"id":"1"}})" << true << "<none>";
        QTest::newRow("201 without data") << "created+data" << "201 {}" << false << "Saqlanmadi";
        // The status passes but the needed data is missing, and the reply's own error is preferred
        // to the fallback.
        QTest::newRow("201 without data, error") << "created+data" << R"(201 {"error":"Y"})" << false << "Y";
        QTest::newRow("201 data is a list") << "created+data" << R"(201 {"data":[]})" << false << "Saqlanmadi";
        QTest::newRow("200 text where data needed") << "created+data" << "200 ok" << false << server;
        QTest::newRow("403 admin after success test") << "admin" << R"(403 {"error":"no"})" << false
                                                      << "Faqat administrator";
        QTest::newRow("403 admin first") << "adminFirst" << "403 nope" << false << "Faqat administrator";
        QTest::newRow("object first: text body") << "objectFirst" << "400 nope" << false << server;
        QTest::newRow("object first: 200 text") << "objectFirst" << "200 ok" << false << server;
        QTest::newRow("object first: 400 object") << "objectFirst" << R"(400 {"error":"Z"})" << false << "Z";
        QTest::newRow("empty fallback: empty") << "emptyFallback" << "400" << false << "Saqlanmadi";
        QTest::newRow("empty fallback: text") << "emptyFallback" << "400 nope" << false << server;
        QTest::newRow("bare object: no error") << "bareObject" << "400 {}" << false << "<none>";
        QTest::newRow("bare object: 204") << "bareObject" << "204" << true << "<none>";
        QTest::newRow("bare object: text") << "bareObject" << "400 nope" << false << "Saqlanmadi";
        QTest::newRow("201 only: 200") << "only201" << "200 {}" << false << "Saqlanmadi";
        QTest::newRow("201 only: 201") << "only201" << "201 {}" << true << "<none>";
        QTest::newRow("strict data: list") << "strictData" << R"(200 {"data":[]})" << false << server;
        QTest::newRow("strict data: absent") << "strictData" << "200 {}" << false << "Saqlanmadi";
        QTest::newRow("strict data: object") << "strictData" << R"(200 {"data":{}})" << true << "<none>";
        QTest::newRow("object or absent: absent") << "objectOrAbsent" << "200 {}" << true << "<none>";
        QTest::newRow("object or absent: null") << "objectOrAbsent" << R"(200 {"data":null})" << true << "<none>";
        QTest::newRow("object or absent: number") << "objectOrAbsent" << R"(200 {"data":3})" << false << server;
        QTest::newRow("object or absent: text body") << "objectOrAbsent" << "200 ok" << false << server;
        QTest::newRow("non-object refused: text body") << "objectOrAbsentRefused" << "200 ok" << false
                                                       << "Saqlanmadi";
        QTest::newRow("non-object refused: list data") << "objectOrAbsentRefused" << R"(200 {"data":[]})"
                                                       << false << server;
        QTest::newRow("accepts: yes") << "accepts" << R"(200 {"data":{"sent":true}})" << true << "<none>";
        QTest::newRow("accepts: no") << "accepts" << R"(200 {"data":{"sent":1}})" << false << "Saqlanmadi";
        QTest::newRow("accepts: no, error") << "accepts" << R"(200 {"data":{},"error":"Q"})" << false << "Q";
        QTest::newRow("vision 503") << "vision" << "503 {}" << false << "Server band";
        QTest::newRow("vision 500") << "vision" << "500 {}" << false << server;
        QTest::newRow("vision dropped") << "vision" << "drop" << false << "Tarmoq xatosi yoki rasm juda katta";
    }
    void writeJudgement()
    {
        QFETCH(QString, rule);
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        TestContext t;
        t.server.on("POST", "/api/w", replyOf(reply));
        RepositoryFrame repo(t.ctx());
        const WriteResult r = await(
            repo.write("POST", "/api/w", OrderedJson::object().add("a", 1), ruleNamed(rule), ActionKey()));
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.error.value_or("<none>"), error);
    }

    void timeoutHasItsOwnText_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("error");
        QTest::newRow("receive time-out") << true << "AI javob bermadi (juda uzoq). Qayta urinib ko'ring.";
        QTest::newRow("dropped connection") << false << "Tarmoq xatosi — internet kerak";
    }
    void timeoutHasItsOwnText()
    {
        using namespace std::chrono_literals;
        QFETCH(bool, stall);
        QFETCH(QString, error);
        TestContext t;
        t.server.on("POST", "/api/ai", stall ? FakeReply::stall() : FakeReply::drop());
        RepositoryFrame repo(t.ctx());
        RequestOptions o;
        // Kept short because the stalled row has to wait it out; the dropped row fails without
        // reaching it.
        o.receiveTimeout = 200ms;
        const Reply r = await(repo.call("POST", "/api/ai", {}, OrderedJson::object().add("q", "x"),
                                        RepositoryFrame::keyed(o, {})));
        WriteRule rule;
        // Set for both rows, so the dropped connection also proves that this text is not used for
        // other transport faults.
        rule.timeoutText = "AI javob bermadi (juda uzoq). Qayta urinib ko'ring.";
        QCOMPARE(judgeWrite(r, rule).errorText(), error);
    }

    void readRule_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("listSize"); // -1: the read gives the empty value
        QTest::newRow("200 list") << R"(200 {"data":[{"id":1},{"id":2}]})" << 2;
        QTest::newRow("200 data null") << R"(200 {"data":null})" << -1;
        QTest::newRow("200 no data") << "200 {}" << -1;
        QTest::newRow("200 data object") << R"(200 {"data":{"a":1}})" << -1;
        QTest::newRow("200 top-level array") << "200 [1,2]" << -1;
        QTest::newRow("200 text") << "200 hello" << -1;
        // One element that is not an object empties the whole list; the good element before it is
        // not kept.
        QTest::newRow("200 list with a non-object") << R"(200 {"data":[{"id":1},5]})" << -1;
        QTest::newRow("404 with data") << R"(404 {"data":[{"id":1}]})" << -1;
        QTest::newRow("500") << "500 {}" << -1;
        QTest::newRow("transport fault") << "drop" << -1;
    }
    void readRule()
    {
        QFETCH(QString, reply);
        QFETCH(int, listSize);
        TestContext t;
        t.server.on("GET", "/api/r", replyOf(reply));
        RepositoryFrame repo(t.ctx());
        const Reply r = await(repo.get("/api/r"));
        const QJsonArray list = readList(r);
        // A list cannot have size -1, so those rows are checked as size 0.
        QCOMPARE(int(list.size()), qMax(listSize, 0));
    }

    void pathsAndQueries()
    {
        TestContext t;
        // A prefix route answers whatever the encoding produces, so a wrong path shows up in the
        // comparisons below instead of as an unanswered request.
        t.server.onPrefix("GET", "/api/", [](const RecordedRequest &) { return FakeReply::json(QJsonObject{}); });
        RepositoryFrame repo(t.ctx());
        await(repo.get("/api/products/" + RepositoryFrame::seg("a/b c"), Query().add("q", "+998 90").add("n", 5)));
        QCOMPARE(t.server.last().path, QStringLiteral("/api/products/a/b c"));
        // The slash inside the segment must travel as %2F, or "a/b c" would be read as two
        // segments. The raw form is checked because the decoded path above looks the same either
        // way.
        QVERIFY(t.server.last().rawPathAndQuery.startsWith("/api/products/a%2Fb%20c?"));
        // An unescaped plus is commonly read as a space in a query, which would spoil a phone
        // number.
        QCOMPARE(t.server.last().queryValue("q"), QStringLiteral("+998 90"));
        QCOMPARE(t.server.last().queryValue("n"), QStringLiteral("5"));
    }

    void malformedCorpusNeverCrashesTheRules()
    {
        TestContext t;
        RepositoryFrame repo(t.ctx());
        for (const QByteArray &body : malformedBodies()) {
            for (int status : {200, 201, 400, 403}) {
                t.server.on("POST", "/api/m", FakeReply::text(status, body, "application/json"));
                const Reply r = await(repo.post("/api/m", OrderedJson::object(), ActionKey()));
                (void)readList(r);
                (void)readObject(r);
                // No bareObjectNoError here, so a refusal must have a text. That is what allows
                // the check below to demand either success or an error for every body and status.
                WriteRule rule;
                rule.data = NeedData::Object;
                rule.adminText = "x";
                const WriteResult w = judgeWrite(r, rule);
                QVERIFY(w.ok || w.error.has_value());
            }
        }
    }
};

} // namespace test_repository_frame

using test_repository_frame::RepositoryFrameTest;
// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(RepositoryFrameTest)
#include "test_repository_frame.moc"
