/*
 * Makes a server fail in one way per row and compares the error texts that a password sign-in, an
 * SMS code request and a stock document write give for it. The row chooses which address the
 * client gets; the context is built from that address, and then the calls run through it one after
 * another. The sign-in names the network trouble more closely than the other two calls, so each
 * call has its own column of expected text.
 */
#include "backoffice/stock_doc_endpoints.h"
#include "core/api_client.h"
#include "session/auth_controller.h"
#include "slow_server.h"
#include "test_context.h"

#include <QJsonObject>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// How a row's server behaves: a scripted reply of the fake back office, a
// reply cut short on the wire, or no server at all.
enum class Origin { Fake, Cut, Nobody };

const QString kServerText = QStringLiteral("Server xatosi — keyinroq urinib ko'ring");
const QString kNetworkText = QStringLiteral("Tarmoq xatosi — internet kerak");
} // namespace

// Lets Origin be the type of a table column and be read back with QFETCH.
Q_DECLARE_METATYPE(Origin)

// What the user reads names the cause: no connection or no answer in time
// sends them to the network; a server that failed (5xx, a page that is not
// the API's, a cut or unreadable reply) is named as such, in Uzbek.
class ErrorTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsByCause_data()
    {
        QTest::addColumn<Origin>("origin");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("signIn");
        QTest::addColumn<QString>("smsCode");
        QTest::addColumn<QString>("write");

        const QByteArray page = "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>";
        // The server's own "boom" is not shown: for a 5xx the general server text takes its place.
        QTest::newRow("500 with an error")
            << Origin::Fake << FakeReply::json(500, QJsonObject{{"error", "boom"}}) << kServerText
            << kServerText << kServerText;
        QTest::newRow("502 page of a proxy") << Origin::Fake << FakeReply::text(502, page, "text/html")
                                             << kServerText << kServerText << kServerText;
        // A status of 200 is not enough; a body that is not JSON counts as a server failure too.
        QTest::newRow("200 page") << Origin::Fake << FakeReply::text(200, page, "text/html") << kServerText
                                  << kServerText << kServerText;
        // The text breaks off inside "user", after a complete token, so a partly read reply must
        // not count as a sign-in.
        QTest::newRow("200 JSON cut by the server")
            << Origin::Fake << FakeReply::text(200, R"({"token":"T","user":{"id")") << kServerText
            << kServerText << kServerText;
        // This is valid JSON, but the id is a number and the other fields are absent. Only the
        // sign-in blames the server here; the other calls fall back to texts of their own.
        QTest::newRow("200 with unreadable fields")
            << Origin::Fake << FakeReply::json(QJsonObject{{"token", "T"}, {"user", QJsonObject{{"id", 5}}}})
            << kServerText << QStringLiteral("Kod yuborilmadi") << QStringLiteral("Kirim qilib bo'lmadi");
        // The error is the number 7, so there is no message to pass on, and the server text is
        // expected even though the status is 400.
        QTest::newRow("refusal whose error is not text")
            << Origin::Fake << FakeReply::json(400, QJsonObject{{"error", 7}}) << kServerText << kServerText
            << kServerText;
        QTest::newRow("reply cut on the wire")
            << Origin::Cut << FakeReply() << kServerText << kServerText << kServerText;
        QTest::newRow("connection dropped before an answer")
            << Origin::Fake << FakeReply::drop() << "Tarmoq xatosi: server ulanishni javobsiz uzdi"
            << kNetworkText << kNetworkText;
        // This row lasts as long as the receive timeout set in the test below, once for each call.
        QTest::newRow("no answer in time")
            << Origin::Fake << FakeReply::stall() << "Tarmoq xatosi: server javobi kutish vaqti tugadi"
            << kNetworkText << kNetworkText;
        QTest::newRow("nothing listening")
            << Origin::Nobody << FakeReply() << "Tarmoq xatosi: serverga ulanib bo'lmadi" << kNetworkText
            << kNetworkText;
    }
    void textsByCause()
    {
        QFETCH(Origin, origin);
        QFETCH(FakeReply, reply);
        QFETCH(QString, signIn);
        QFETCH(QString, smsCode);
        QFETCH(QString, write);

        TestContext t;
        SlowServer cut(SlowServer::Mode::Cut);
        // One body answers all the paths: it holds the start of a sign-in reply and of a data
        // reply, and ends before its braces close.
        cut.body = R"({"token":"T","user":{"id":"a","name":"A"},"data":{"id":"7")";
        std::optional<FakeBackOffice> gone;
        QString base = t.server.baseUrl();
        if (origin == Origin::Cut)
            base = cut.baseUrl();
        if (origin == Origin::Nobody) {
            // Starting a server and stopping it yields an address that was valid a moment ago. The
            // address has to be read before reset() destroys the server.
            gone.emplace();
            base = gone->baseUrl();
            gone.reset(); // its port is free again and nobody listens there
        }
        // The same reply is scripted for each path. In the Cut and Nobody rows the client is given
        // another address, so these replies are not used.
        for (const char *path : {"/api/auth/login", "/api/auth/sms/request", "/api/stock-ops"})
            t.server.on("POST", path, reply);
        // The options must be complete before the context is built from them. The short receive
        // timeout keeps the row without an answer to about half a second per call.
        AppContext::Options o = t.options();
        o.baseUrl = base;
        o.timeouts.receive = 500ms;
        t.context = std::make_unique<AppContext>(o);
        dorvexa::testing::useContainer(t.context.get());

        auto &auth = t->get<AuthController>();
        const LoginResult login = await(auth.login("a@x.uz", "pw"));
        QVERIFY(!login.ok);
        QCOMPARE(login.errorText(), signIn);
        // A failed sign-in must leave neither a user nor a stored secret behind, even where the
        // reply carried the token "T".
        QVERIFY(!auth.state().user);
        QVERIFY(t.secrets->values.isEmpty());

        // A missing error turns into an empty text, which matches no row, so an unexpected success
        // fails here as well.
        QCOMPARE(await(auth.requestSmsCode("+998901234567")).error.value_or(QString()), smsCode);

        // No row gets past the sign-in, so this write goes out with nobody signed in, and its text
        // depends on the row's server alone.
        const WriteResult w = await(StockDocEndpoints::of(t.ctx()).createStockOp(
            {false, "w1", {}, {DocItemInput{"p1", 1, 1000}}}, ActionKey()));
        QVERIFY(!w.ok);
        QCOMPARE(w.errorText(), write);
    }
};

QTEST_MAIN(ErrorTextsTest)
#include "test_error_texts.moc"
