/*
 * Drives the HTTP client end to end against local fake servers and checks what comes back: a
 * delivered ApiResponse for statuses below 500, or a thrown ApiError for server errors, transport
 * faults and bad certificates. Most requests go from a TestContext's client to its server, whose
 * recorded requests are then inspected; tests that need their own limits or origin build an
 * ApiClient by hand. The CA bytes and the base URL are static, shared by the whole process, so a
 * test that changes them puts them back before the next one runs.
 */
#include "core/api_client.h"
#include "core/app_config.h"
#include "core/free_memory.h"
#include "core/secure_store.h"
#include "mapping_flags.h"
#include "replies.h"
#include "slow_server.h"
#include "test_context.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

using namespace std::chrono_literals;

// Qt Test runs each private slot on its own, and one with a `_data` twin once per row of that
// table. A new TestContext in each run keeps handlers, saved tokens and recorded requests from
// leaking into the next.
class ApiClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ApiClient::setCaCertBytes({});
        // Has to come before readsInPlace, whose 9 MiB row expects the reply's store in large
        // pages; initTestCase runs ahead of all the tests.
        putLargeArraysInLargePages(); // as the app's process
    }

    void deliversStatusesBelow500_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isObject");
        QTest::newRow("200 object") << 200 << QByteArray(R"({"data":[1]})") << true;
        QTest::newRow("404 with json") << 404 << QByteArray(R"({"error":"Topilmadi"})") << true;
        // An empty body is still a delivered answer: the caller sees 401 with isObject() false,
        // not an exception.
        QTest::newRow("401 empty") << 401 << QByteArray() << false;
        QTest::newRow("400 text") << 400 << QByteArray("bad request") << false;
    }
    void deliversStatusesBelow500()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, isObject);
        TestContext t;
        // The content type says JSON in each row, so "400 text" feeds bytes that do not parse
        // under a JSON label. The client must hand them over raw instead of throwing.
        t.server.on("GET", "/api/x", FakeReply::text(status, body, "application/json"));
        const ApiResponse r = await(t->apiClient().get("/api/x"));
        QCOMPARE(r.status, status);
        QCOMPARE(r.raw, body);
        QCOMPARE(r.isObject(), isObject);
    }

    void throwsOnServerErrorsAndTransportFaults_data()
    {
        // Modes 0 to 3 index the `replies` array of the test; 4 has no reply, because no server is
        // there to give one.
        QTest::addColumn<int>("mode"); // 0: 500, 1: 503, 2: stall, 3: drop, 4: refused
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("500") << 0 << false << int(ApiError::Kind::BadStatus) << "server xatosi (500)";
        QTest::newRow("503") << 1 << false << int(ApiError::Kind::BadStatus) << "server xatosi (503)";
        QTest::newRow("stalled reply, https")
            << 2 << true << int(ApiError::Kind::Receive) << "server javobi kutish vaqti tugadi";
        QTest::newRow("stalled reply to a body")
            << 2 << false << int(ApiError::Kind::Receive) << "server javobi kutish vaqti tugadi";
        QTest::newRow("dropped connection")
            << 3 << false << int(ApiError::Kind::Receive) << "server ulanishni javobsiz uzdi";
        QTest::newRow("nothing listening")
            << 4 << false << int(ApiError::Kind::Connect) << "serverga ulanib bo'lmadi";
    }
    void throwsOnServerErrorsAndTransportFaults()
    {
        QFETCH(int, mode);
        QFETCH(bool, tls);
        QFETCH(int, kind);
        QFETCH(QString, message);
        TestContext t(tls);
        ApiClient::setCaCertBytes(tls ? FakeBackOffice::testCaPem() : QByteArray());
        // The order must match the mode numbers in the data table: replies[2] is the stall,
        // replies[3] the drop.
        const FakeReply replies[] = {FakeReply::json(500, QJsonObject{{"error", "boom"}}),
                                     FakeReply::text(503, "down"), FakeReply::stall(), FakeReply::drop()};
        QString base = t.server.baseUrl();
        if (mode == 4) {
            // `gone` is destroyed at the end of this block, so `base` then names a port where
            // nothing listens and the connection is refused.
            FakeBackOffice gone;
            base = gone.baseUrl();
        } else {
            t.server.on("GET", "/api/x", replies[mode]);
            t.server.on("POST", "/api/x", replies[mode]);
        }
        // Built by hand for its short limits, which let the stalled rows finish quickly, and
        // because mode 4 needs an origin other than the context's server.
        ApiClient client(base, &t->secureStore(), ApiClient::Timeouts{2000ms, 300ms});
        try {
            if (tls)
                await(client.get("/api/x"));
            else
                await(client.post("/api/x", QJsonObject{{"a", 1}}));
            // Cleared here and again first thing in the handler, since QFAIL and a failing
            // QCOMPARE return from the function at once and would leave the test CA set for later
            // tests.
            ApiClient::setCaCertBytes({});
            QFAIL("expected an ApiError");
        } catch (const ApiError &e) {
            ApiClient::setCaCertBytes({});
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.message(), message);
            // A stall and a drop share the kind Receive; the message and this flag tell them
            // apart. Only mode 2 ran out of time.
            QCOMPARE(e.timedOut(), mode == 2);
            if (mode < 2)
                QVERIFY(e.status() >= 500);
        }
    }

    // The UI thread busy past a phase's limit (a long page build) while the
    // answer waits unread: the answer is read, not reported as a time-out.
    void busyAppIsNoTimeOut_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("https") << true;
        QTest::newRow("http") << false;
    }
    void busyAppIsNoTimeOut()
    {
        QFETCH(bool, tls);
        TestContext t(tls);
        ApiClient::setCaCertBytes(tls ? FakeBackOffice::testCaPem() : QByteArray());
        // A guard and not a last statement, because a failing QCOMPARE returns early and await may
        // throw.
        const auto reset = qScopeGuard([] { ApiClient::setCaCertBytes({}); });
        t.server.on("GET", "/api/x", FakeReply::json(QJsonObject{{"ok", true}}));
        ApiClient client(t.server.baseUrl(), &t->secureStore(), ApiClient::Timeouts{1000ms, 1000ms});
        auto reply = client.get("/api/x");
        // The request is made before the sleep and awaited after it. 3500 ms is longer than both
        // 1000 ms limits added together, so by the time events are handled again the limits have
        // passed and the answer is waiting too.
        QThread::msleep(3500); // the thread does nothing else meanwhile
        const ApiResponse r = await(std::move(reply));
        QCOMPARE(r.status, 200);
    }

    // A redirect could carry the token elsewhere or turn a write into a GET.
    void redirectsAreRefusedNotFollowed_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        // The statuses differ in what following them would do: clients commonly turn a POST into a
        // GET on 302, while 307 and 308 repeat the method and body at the new address.
        QTest::newRow("GET 302") << QByteArray("GET") << 302;
        QTest::newRow("POST 302") << QByteArray("POST") << 302;
        QTest::newRow("POST 307") << QByteArray("POST") << 307;
        QTest::newRow("PUT 308") << QByteArray("PUT") << 308;
    }
    void redirectsAreRefusedNotFollowed()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        TestContext t;
        FakeBackOffice elsewhere;
        // Answers any path with a success, so a client that followed the redirect would come back
        // with 201 in place of the 3xx status.
        elsewhere.onPrefix(method, "/", [](const RecordedRequest &) {
            return FakeReply::json(201, QJsonObject{{"data", 1}});
        });
        FakeReply moved = FakeReply::text(status, "moved");
        moved.headers = {{"Location", (elsewhere.baseUrl() + "/api/steal").toUtf8()}};
        t.server.on(method, "/api/sales", moved);
        // With a token saved, a followed redirect would have a credential to carry to the other
        // server.
        await(t->secureStore().saveToken("secret"));

        const ApiResponse r = await(t->apiClient().send(method, "/api/sales", {}, R"({"a":1})", {}));
        QCOMPARE(r.status, status);
        // The server's body was the plain text "moved", so this error is put there by the client
        // itself. The 3xx status is still delivered, not thrown.
        QCOMPARE(r.json.toObject().value("error").toString(), ApiClient::kRedirectRefused);
        // Exactly one request: the refusal is final and the write is not sent again.
        QCOMPARE(t.server.requests.size(), 1);
        QVERIFY(elsewhere.requests.isEmpty());
    }

    void requestOptionsAddHeaders()
    {
        TestContext t;
        t.server.on("POST", "/api/x", FakeReply::json(QJsonObject{}));
        RequestOptions o;
        o.headers = {{"Idempotency-Key", "k-1"}};
        await(t->apiClient().send("POST", "/api/x", {}, "{}", {}, o));
        QCOMPARE(t.server.last().header("Idempotency-Key"), QByteArray("k-1"));
    }

    void bearerTokenIsReadPerRequest()
    {
        TestContext t;
        t.server.on("GET", "/api/me", FakeReply::json(QJsonObject{}));
        auto &api = t->apiClient();
        // With no token text saved the header is left out altogether, not sent as a bare "Bearer".
        await(t->secureStore().saveToken(QString()));
        await(api.get("/api/me"));
        QVERIFY(!t.server.last().hasHeader("Authorization"));
        QCOMPARE(t.server.last().header("Content-Type"), QByteArray("application/json"));

        await(t->secureStore().saveToken("tokenA"));
        await(api.get("/api/me"));
        QCOMPARE(t.server.last().header("Authorization"), QByteArray("Bearer tokenA"));
        // The same client object is used throughout. If it kept the token from its first request,
        // "tokenA" would be sent again here.
        await(t->secureStore().saveToken("tokenB"));
        await(api.get("/api/me"));
        QCOMPARE(t.server.last().header("Authorization"), QByteArray("Bearer tokenB"));
    }

    void sendsBodiesAndEncodesQueries()
    {
        TestContext t;
        t.server.on("POST", "/api/items",
                    FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "7"}}}}));
        t.server.on("GET", "/api/products", FakeReply::json(QJsonObject{}));
        auto &api = t->apiClient();
        const auto r = await(api.post("/api/items", QJsonObject{{"name", "Non"}, {"qty", 2}}));
        QCOMPARE(r.status, 201);
        // Parsed objects are compared, so the order of keys on the wire does not matter. The extra
        // parentheses keep the macro from splitting its argument at the commas inside the braces.
        QCOMPARE(t.server.last().json.toObject(), (QJsonObject{{"name", "Non"}, {"qty", 2}}));
        await(api.get("/api/products", {{"q", "+998 90"}, {"type", "PRODUCT"}}));
        QCOMPARE(t.server.last().queryValue("q"), QStringLiteral("+998 90"));
        // A bare "+" in a query is commonly decoded as a space, which would spoil a phone number.
        // The raw form is pinned as well as the decoded one: "+998 90" travels as "%2B998%2090".
        QVERIFY(t.server.last().rawPathAndQuery.contains("q=%2B998%2090"));
        // The slash in the id has to be escaped, or "a/b c" would become two path segments. No
        // DELETE handler is registered; only the recorded request matters.
        await(api.del("/api/items/" + pathSegment("a/b c")));
        QCOMPARE(t.server.last().rawPathAndQuery, QByteArray("/api/items/a%2Fb%20c"));
    }

    void httpsTrustFollowsTheBundledPem()
    {
        // The server speaks TLS with a certificate that the test CA vouches for and the default
        // roots do not, so the same request fails first and succeeds once the PEM is set.
        TestContext t(true);
        t.server.on("GET", "/api/ping", FakeReply::json(QJsonObject{{"ok", true}}));
        ApiClient::setCaCertBytes({});
        {
            ApiClient client(t.server.baseUrl(), nullptr);
            try {
                await(client.get("/api/ping"));
                QFAIL("an untrusted certificate was accepted");
            } catch (const ApiError &e) {
                // A rejected certificate has a kind and a fixed text of its own, apart from the
                // Connect kind of a server that cannot be reached.
                QCOMPARE(e.kind(), ApiError::Kind::Tls);
                QCOMPARE(e.message(), ApiError::kTlsText);
            }
        }
        ApiClient::setCaCertBytes(FakeBackOffice::testCaPem());
        {
            ApiClient client(t.server.baseUrl(), nullptr);
            QCOMPARE(await(client.get("/api/ping")).status, 200);
        }
        // A file that is not a certificate is ignored, leaving the system roots.
        ApiClient::setCaCertBytes("garbage");
        // If the bad PEM had replaced the roots with an empty list, no https server could be
        // verified any more.
        QVERIFY(!ApiClient::secureAdapter().caCertificates().isEmpty());
        ApiClient::setCaCertBytes({});
    }

    void loadCaCertsIgnoresAMissingAsset()
    {
        // A path that does not exist must neither throw nor leave any bytes behind.
        await(ApiClient::loadCaCerts(QStringLiteral("/nonexistent/roots.pem")));
        QVERIFY(ApiClient::caCertBytes().isEmpty());
        // Without an argument the default asset is loaded, and it must hold PEM text.
        await(ApiClient::loadCaCerts());
        QVERIFY(ApiClient::caCertBytes().contains("BEGIN CERTIFICATE"));
        ApiClient::setCaCertBytes({});
    }

    void imageUrl_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // No path gives no URL; joining it to the base would yield an address that is not an
        // image.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("https") << "https://cdn.x/a.png"
                               << "https://cdn.x/a.png";
        QTest::newRow("http") << "http://cdn.x/a.png"
                              << "http://cdn.x/a.png";
        QTest::newRow("relative") << "uploads/a.png"
                                  << "https://api.test/uploads/a.png";
        QTest::newRow("rooted") << "/uploads/a.png"
                                << "https://api.test/uploads/a.png";
    }
    void imageUrl()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const QString saved = AppConfig::baseUrl();
        // The trailing slash is deliberate: "uploads/a.png" and "/uploads/a.png" must both come
        // out with exactly one slash after the host.
        AppConfig::setBaseUrl("https://api.test/");
        QCOMPARE(AppConfig::imageUrl(path), expected);
        AppConfig::setBaseUrl(saved);
    }

    // A read in place: the body of a 200 reply that announces its length is
    // read from the connection straight into the store it is handed over
    // in, not copied out of Qt's pieces into a growing buffer, and the store
    // keeps it after the reply is gone; a large one's pages are large pages.
    // Any other reply is read as before.
    void readsInPlace_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("inPlace"); // asked for
        QTest::addColumn<bool>("inStore");
        QTest::addColumn<bool>("largePages");
        // The store is used only when it is asked for and the status is 200; the last two rows
        // each break one of these. Large pages depend on size too: 9 << 20 is 9 MiB, while 12
        // bytes are read in place without them.
        QTest::newRow("catalogue") << 200 << (9 << 20) << true << true << true;
        QTest::newRow("a few bytes") << 200 << 12 << true << true << false;
        QTest::newRow("not asked for") << 200 << (9 << 20) << false << false << false;
        QTest::newRow("a refusal") << 404 << 3000 << true << false << false;
    }
    void readsInPlace()
    {
        QFETCH(int, status);
        QFETCH(int, size);
        QFETCH(bool, inPlace);
        QFETCH(bool, inStore);
        QFETCH(bool, largePages);
        QByteArray body(size, Qt::Uninitialized);
        // The letter moves on by 7 per byte and by one more every 4096 bytes, so pieces joined in
        // the wrong place are likely to show. At i = 4096 it is (28672 + 1) % 26 = 21, 'v', where
        // the plain pattern would give 'u'.
        for (int i = 0; i < size; ++i)
            body[i] = char('a' + (i * 7 + i / 4096) % 26);
        TestContext t;
        t.server.on("GET", "/api/big", FakeReply::text(status, body, "application/json"));
        RequestOptions o;
        // The body is letters, not JSON, so only the raw bytes are wanted.
        o.decodeJson = false;
        o.inPlace = inPlace;
        const ApiResponse r = await(t->apiClient().send("GET", "/api/big", {}, {}, {}, o));
        QCOMPARE(r.status, status);
        QCOMPARE(bool(r.rawStore), inStore);
        // Equal addresses prove that `raw` looks into the store and is no copy, so the store has
        // to live as long as `raw` is read.
        if (inStore)
            QVERIFY(r.raw.constData() == r.rawStore.data());
        // Comes before the body is compared, so that the comparison reads memory the deleted reply
        // no longer holds up.
        QVERIFY(eventsDrained()); // the reply is deleted
        QCOMPARE(r.raw, body);
#if defined(Q_OS_LINUX)
        // Set up as the app, a large store is had in large pages before its
        // first byte: on a large page's boundary, so that every page it
        // spans can be one. (Under a sanitizer Qt calls the sanitizer's new[].)
        if (largePages && !sanitizerOwnsNew()) {
            // (2 << 20) - 1 is 0x1FFFFF, the low 21 bits; all of them zero means the address lies
            // on a 2 MiB boundary.
            QCOMPARE(quintptr(r.rawStore.data()) & ((quintptr(2) << 20) - 1), quintptr(0));
            // "hg" is the Linux kernel's mark on a mapping for which huge pages were advised. It
            // shows that they were asked for, not that each page is one. Splitting first matches
            // the whole word.
            QVERIFY2(mappingFlags(r.rawStore.data()).split(' ').contains("hg"),
                     mappingFlags(r.rawStore.data()).constData());
        }
#else
        Q_UNUSED(largePages);
#endif
    }

    // A read in place keeps the client's limits: a cut reply is a cut reply,
    // one that trickles on ends at the deadline.
    void readInPlaceKeepsTheLimits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("timedOut");
        QTest::newRow("cut") << int(SlowServer::Mode::Cut) << int(ApiError::Kind::Truncated) << false;
        QTest::newRow("trickle") << int(SlowServer::Mode::Trickle) << int(ApiError::Kind::Receive) << true;
    }
    void readInPlaceKeepsTheLimits()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(bool, timedOut);
        SlowServer slow(SlowServer::Mode(mode), 50ms);
        // The JSON is never closed, but decoding is off below, so the failure has to come from the
        // transfer and not from a parser.
        slow.body = QByteArray(R"({"data":[)") + QByteArray(100000, ' ');
        ApiClient::Timeouts limits;
        // A request that does not decode JSON is held to the transfer deadline, so this is the
        // limit that ends the trickle row.
        limits.transferDeadline = 1000ms;
        ApiClient client(slow.baseUrl(), nullptr, limits);
        RequestOptions o;
        o.decodeJson = false;
        o.inPlace = true;
        try {
            await(client.send("GET", "/api/x", {}, {}, {}, o));
            QFAIL("a reply that is not whole was delivered");
        } catch (const ApiError &e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.timedOut(), timedOut);
        }
        // Some of the body had gone out, so the failure struck in the middle of the read and not
        // before it began.
        QVERIFY(slow.trickled() > 0);
    }

    // Every malformed body of the corpus arrives without a crash.
    void malformedBodiesNeverCrash()
    {
        TestContext t;
        int n = 0;
        for (const QByteArray &body : malformedBodies()) {
            // Registers the same route again on each pass, so each request gets the current body.
            t.server.on("GET", "/api/m", FakeReply::text(200, body, "application/json"));
            const auto r = await(t->apiClient().get("/api/m"));
            QCOMPARE(r.status, 200);
            (void)r.json.toObject().value("data").toArray().size();
            ++n;
        }
        // Without this an empty corpus would pass, the loop having checked nothing.
        QVERIFY(n >= 10);
    }
};

QTEST_MAIN(ApiClientTest)
#include "test_api_client.moc"
