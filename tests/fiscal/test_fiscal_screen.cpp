/*
 * Checks the fiscal agent settings page from its URL and host rules up to the drawn QML. The tests
 * fill a FiscalScreenState by field index, save it or run its connection test, and compare the
 * text log it leaves in result(). The agent is played by the fake server of the test context, a
 * port with no listener, or a socket that accepts and stays quiet. loadTask is awaited before
 * values are read or typed.
 */
#include "../profile/profile_fixture.h"
#include "../support/bound_field.h"
#include "core/secure_store.h"
#include "features/fiscal/fiscal_screen_state.h"
#include "qml_harness.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {
// A port nothing listens on.
quint16 closedPort()
{
    // Listening without a port number lets the system pick a free one. The probe closes when the
    // function returns, after its port has been read, so a connection to that port is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The page's fields set as a user would type them.
void type(FiscalScreenState &s, const QString &base, const QString &stir, const QString &key)
{
    // Fields are addressed by position: 0 is the base address, 1 the taxpayer number, 2 the key.
    // The port, used in other tests, is at 6.
    s.setValue(0, base);
    s.setValue(1, stir);
    s.setValue(2, key);
}
} // namespace

class FiscalScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void companyInfoUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("stir");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "http://a/api"
                               << "123"
                               << "http://a/api/company/info/123";
        QTest::newRow("slashes at the end") << " http://a/api/// "
                                            << " 123 "
                                            << "http://a/api/company/info/123";
        // An empty number is not an error here; the address just ends after "info/".
        QTest::newRow("no taxpayer") << "http://a/api/"
                                     << ""
                                     << "http://a/api/company/info/";
    }
    void companyInfoUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, stir);
        QFETCH(QString, url);
        QCOMPARE(FiscalClient::companyInfoUrl(base, stir), url);
    }

    void privateHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("isPrivate");
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("10/8") << "10.1.2.3" << true;
        QTest::newRow("172.16/12") << "172.31.0.1" << true;
        QTest::newRow("172.32 is public") << "172.32.0.1" << false;
        QTest::newRow("192.168/16") << "192.168.1.10" << true;
        QTest::newRow("IPv6 loopback") << "::1" << true;
        QTest::newRow("public address") << "8.8.8.8" << false;
        QTest::newRow("public name") << "fiscal.example.uz" << false;
        // A host name without a dot counts as local, while the dotted name above counts as public.
        QTest::newRow("a name of the local network") << "kassa-pc" << true;
    }
    void privateHost()
    {
        QFETCH(QString, host);
        QFETCH(bool, isPrivate);
        QCOMPARE(FiscalClient::privateHost(host), isPrivate);
    }

    // Nothing stored: the defaults, empty where the deployment presets
    // nothing; saving trims every field and says so.
    void loadAndSave()
    {
        TestContext t;
        profile::SnackLog snacks(t);
        FiscalScreenState s(t.ctx());
        await(s.loadTask());
        QVERIFY(!s.loading());
        QCOMPARE(s.values(), FiscalScreenState::defaults());
        QCOMPARE(s.values().value(6), QStringLiteral("3447"));
        QCOMPARE(s.values().value(2), QString()); // no key is built in
        type(s, " http://127.0.0.1:1/api ", " 123 ", " k ");
        QVERIFY(await(s.saveTask()));
        QCOMPARE(snacks.texts, QStringList{"Fiskal sozlama saqlandi"});
        QCOMPARE(await(t->secureStore().readString("fiscalStir")), QStringLiteral("123"));
        // A second state on the same context has to read what was stored, not what the first one
        // still holds in memory.
        FiscalScreenState again(t.ctx());
        await(again.loadTask());
        QCOMPARE(again.values().mid(0, 3), (QStringList{"http://127.0.0.1:1/api", "123", "k"}));
    }

    void connectionTest_data()
    {
        QTest::addColumn<QString>("agent"); // "server", "closed", "silent"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("log"); // after the "GET" line; "…" ends a prefix
        // The fake agent sends {"a": 1} with a space; the log shows the JSON rewritten without it.
        QTest::newRow("200 without key") << "server" << 200 << ""
                                         << "Status: 200\n---\n{\"a\":1}\n";
        QTest::newRow("200 with key") << "server" << 200 << "k-1"
                                      << "Status: 200\n---\n{\"a\":1}\n";
        // An HTTP error status still proves that the agent answered, so the log has its status and
        // body and no XATO line.
        QTest::newRow("404 is a reply") << "server" << 404 << ""
                                        << "Status: 404\n---\n{\"a\":1}\n";
        QTest::newRow("500 is a reply") << "server" << 500 << ""
                                        << "Status: 500\n---\n{\"a\":1}\n";
        // Status 0 is a filler: rows that are not "server" never reach the fake reply.
        QTest::newRow("nothing listening") << "closed" << 0 << ""
                                           << "XATO: connectionError\n…";
        QTest::newRow("silent agent") << "silent" << 0 << ""
                                      << "XATO: receiveTimeout\n\nManzilga ulanib bo'lmadi…";
    }
    void connectionTest()
    {
        QFETCH(QString, agent);
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(QString, log);
        TestContext t;
        t.server.on("GET", "/api/company/info/123",
                    FakeReply::text(status, R"({"a": 1})", "application/json"));
        // For the "silent" row: the connection is accepted and its socket kept, but nothing is
        // written back, so the client runs into its receive timeout and not a refused connection.
        QTcpServer silent;
        QList<QTcpSocket *> held;
        quint16 port = t.server.port();
        if (agent == "closed") {
            port = closedPort();
        } else if (agent == "silent") {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            QObject::connect(&silent, &QTcpServer::newConnection, &silent,
                             [&] { held << silent.nextPendingConnection(); });
            port = silent.serverPort();
        }
        FiscalScreenState s(t.ctx());
        // Short limits keep the silent row from holding up the run.
        s.timeouts = {std::chrono::milliseconds(2000), std::chrono::milliseconds(300)};
        await(s.loadTask());
        const QString base = QStringLiteral("http://127.0.0.1:%1/api///").arg(port);
        type(s, base, "123", key);
        // The task starts running at the call, so testing() is already true before the await and
        // false again after it.
        auto testing = s.testTask();
        QVERIFY(s.testing());
        await(std::move(testing));
        QVERIFY(!s.testing());
        const QString url = QStringLiteral("http://127.0.0.1:%1/api/company/info/123").arg(port);
        // The base typed above ends in three slashes, while the logged address has none. For the
        // 404 row the whole text is the GET line, then "Status: 404", "---" and the body.
        const QString expected = QStringLiteral("GET ") + url + QLatin1Char('\n') + log;
        // chopped(1) drops the "…" mark, leaving the prefix to compare; the rest of such a message
        // is left open.
        if (log.endsWith(u'…'))
            QVERIFY2(s.result().startsWith(expected.chopped(1)), qPrintable(s.result()));
        else
            QCOMPARE(s.result(), expected);
        QVERIFY(s.result().endsWith(u'\n'));
        // The other two rows send nothing to the fake server, so there is no request to look at.
        // With key "k-1" the header must be "Bearer k-1"; with an empty key it must be absent
        // altogether.
        if (agent == "server") {
            const RecordedRequest sent = t.server.last();
            QCOMPARE(sent.hasHeader("Authorization"), !key.isEmpty());
            if (!key.isEmpty())
                QCOMPARE(sent.header("Authorization"), "Bearer " + key.toUtf8());
        }
    }

    // The page closes while the agent holds its answer back: the answer then
    // arrives for a page that is gone and the test ends without touching it (ASan).
    void pageClosedDuringTheTest()
    {
        TestContext t;
        FakeReply late = FakeReply::text(200, R"({"a": 1})", "application/json");
        // The delay is far below the 5000 ms limits set below, so the request ends with a late
        // answer and not a timeout.
        late.delayMs = 300;
        t.server.on("GET", "/api/company/info/123", late);
        // Held by pointer so that the state can be destroyed in the middle of its own task.
        auto s = std::make_unique<FiscalScreenState>(t.ctx());
        s->timeouts = {std::chrono::milliseconds(5000), std::chrono::milliseconds(5000)};
        await(s->loadTask());
        type(*s, t.server.baseUrl() + "/api", "123", "k");
        auto testing = s->testTask();
        // Destroying the state before the server holds the request would test a different moment,
        // so wait for it first.
        QTRY_COMPARE(t.server.heldBack(), 1);
        s.reset();
        // The task must still finish after its state is gone, or this await would hang.
        await(std::move(testing));
        QCOMPARE(t.server.heldBack(), 0);
        QCOMPARE(t.server.count("GET", "/api/company/info/123"), 1);
    }

    // A key is not sent in the clear to an agent outside this computer and
    // its network: the test asks for https instead.
    void keyNeedsHttpsOutside()
    {
        TestContext t;
        FiscalScreenState s(t.ctx());
        await(s.loadTask());
        // All three conditions meet here: plain http, a public host and a key that is not empty.
        // The loopback rows of connectionTest send their key over http without this refusal.
        type(s, "http://fiscal.example.uz/api", "123", "secret");
        await(s.testTask());
        QCOMPARE(s.result(),
                 QStringLiteral("GET http://fiscal.example.uz/api/company/info/123\n"
                                "XATO: insecureConnection\n"
                                "Maxfiy kalit shifrlanmagan http orqali faqat shu kompyuter yoki lokal "
                                "tarmoqdagi agentga yuboriladi. Manzilni https bilan kiriting.\n"));
        // The log is shown on the page, so the key must not appear in it.
        QVERIFY(!s.result().contains("secret"));
    }

    // The page loads in the window with the stored values, its key field masked.
    void page()
    {
        TestContext t;
        // Stored before the page is loaded, since the page reads its values then. The port is not
        // stored and therefore shows its default, 3447.
        await(t->secureStore().writeString("fiscalBase", "http://127.0.0.1:9/api"));
        QmlHarness h;
        QVERIFY2(h.load("import Dorvexa.Fiscal\nFiscalScreen {}"), h.why());
        QTRY_VERIFY(h.find("baseField") && h.find("baseField")->isVisible());
        QCOMPARE(h.find("baseField")->property("text").toString(), QStringLiteral("http://127.0.0.1:9/api"));
        QCOMPARE(h.find("portField")->property("text").toString(), QStringLiteral("3447"));
        QCOMPARE(h.find("keyField")->property("kind").toString(), QStringLiteral("password"));
        // The result box stays hidden until a connection test has been run.
        QVERIFY(!h.find("resultBox")->isVisible());

        // The box shows the state, typed or set by the program.
        auto *fiscal = h.find("fiscalScreen")->findChild<FiscalScreenState *>();
        QVERIFY(fiscal);
        // Checks both directions on the port field: "3448" typed in the box must arrive in value
        // 6, and "3500" then set in the state must replace the typed text in the box.
        typeThenChangeState(
            &h.window, h.find("portField"), "3448", [&] { return fiscal->values().at(6); },
            [&] { fiscal->setValue(6, "3500"); }, "3500");
        QVERIFY2(h.warnings.isEmpty(), h.why());
    }

    // DORVEXA_SCREENSHOTS=<folder> writes fiscal-light.png and fiscal-dark.png,
    // with the log of a test against the fake agent.
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        t.server.on(
            "GET", "/api/company/info/302345678",
            FakeReply::text(200, R"({"name":"BARAKA MARKET MCHJ","tin":"302345678"})", "application/json"));
        // The settings go in through the store, so the page opens already filled and the button
        // can be pressed at once.
        await(t->secureStore().writeString("fiscalBase", t.server.baseUrl() + "/api"));
        await(t->secureStore().writeString("fiscalStir", "302345678"));
        QmlHarness h;
        screenshotsInBothThemes(
            h, "import Dorvexa.Fiscal", "FiscalScreen { anchors.fill: parent }", "fiscal",
            [](QQuickWindow *window) {
                QQuickItem *test = nullptr;
                QTRY_VERIFY((test = findItem(window->contentItem(), "testButton")) && test->isVisible());
                // Emits the button's signal by name, with no mouse event; the box becoming visible
                // shows that the test has written its log.
                QMetaObject::invokeMethod(test, "clicked");
                QTRY_VERIFY(findItem(window->contentItem(), "resultBox")->isVisible());
            },
            800);
    }
};

QTEST_MAIN(FiscalScreenTest)
#include "test_fiscal_screen.moc"
