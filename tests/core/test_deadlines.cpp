#include "backoffice/doc_endpoints.h"
#include "backoffice/repository_frame.h"
#include "backoffice/upload_files.h"
#include "core/api_client.h"
#include "features/auth/login_screen_state.h"
#include "session/auth_controller.h"
#include "slow_server.h"
#include "test_context.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// Short limits, so a test takes seconds: the idle limits stay far away, and
// only the limit under test can end the request.
constexpr auto kDeadline = 1500ms;
constexpr auto kSendLimit = 1000ms;
// Time the sanitizers and a loaded machine may add after a limit.
constexpr qint64 kSlackMs = 6000;

// The container of `t`, pointed at `origin` with `timeouts`.
void pointAt(TestContext &t, const QString &origin, ApiClient::Timeouts timeouts)
{
    AppContext::Options o = t.options();
    o.baseUrl = origin;
    o.timeouts = timeouts;
    t.context = std::make_unique<AppContext>(o);
    dorvexa::testing::useContainer(t.context.get());
}

ApiClient::Timeouts withDeadline()
{
    ApiClient::Timeouts t;
    t.deadline = kDeadline;
    t.transferDeadline = kDeadline;
    return t;
}

// Qt's coarse timers may fire up to 5% early.
bool within(const QElapsedTimer &clock, std::chrono::milliseconds limit)
{
    return clock.elapsed() >= limit.count() * 94 / 100 && clock.elapsed() < limit.count() + kSlackMs;
}
} // namespace

// A reply that trickles a byte now and then never runs out of the idle
// limits; the whole request has a deadline of its own.
class DeadlinesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trickledReplyEndsAtTheDeadline_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<bool>("raw"); // a transfer: the longer deadline of its kind
        QTest::newRow("read") << QByteArray("GET") << false;
        QTest::newRow("write") << QByteArray("POST") << false;
        QTest::newRow("download") << QByteArray("GET") << true;
    }
    void trickledReplyEndsAtTheDeadline()
    {
        QFETCH(QByteArray, verb);
        QFETCH(bool, raw);
        SlowServer slow(SlowServer::Mode::Trickle, 100ms);
        ApiClient::Timeouts limits;
        limits.deadline = raw ? 60s : kDeadline;
        limits.transferDeadline = raw ? kDeadline : 60s;
        ApiClient client(slow.baseUrl(), nullptr, limits);
        RequestOptions o;
        o.decodeJson = !raw;
        QElapsedTimer clock;
        clock.start();
        try {
            await(client.send(verb, "/api/x", {}, verb == "GET" ? QByteArray() : R"({"a":1})", {}, o));
            QFAIL("a reply that never ends was delivered");
        } catch (const ApiError &e) {
            QCOMPARE(e.kind(), ApiError::Kind::Receive);
            QVERIFY(e.timedOut());
            QCOMPARE(e.message(), QStringLiteral("server javobi kutish vaqti tugadi"));
        }
        QVERIFY2(within(clock, kDeadline), qPrintable(QString::number(clock.elapsed())));
        // Bytes kept coming, so no idle limit could have ended it.
        QVERIFY(slow.trickled() >= 5);
    }

    // A request that waits longer in a phase (an AI answer) is not cut by
    // the ordinary deadline: its own is the sum of its phases' limits.
    void lengthenedPhaseRaisesTheDeadline()
    {
        SlowServer slow(SlowServer::Mode::Trickle, 100ms);
        ApiClient client(slow.baseUrl(), nullptr, withDeadline());
        RequestOptions o;
        o.connectTimeout = 500ms;
        o.receiveTimeout = 2500ms;
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(ApiError, await(client.send("GET", "/api/x", {}, {}, {}, o)));
        QVERIFY2(within(clock, 3000ms), qPrintable(QString::number(clock.elapsed())));
    }

    // The sign-in screen stops its spinner with the time-out text and keeps
    // what the user typed.
    void signInAgainstATrickleEndsWithTheTimeOutText()
    {
        SlowServer slow(SlowServer::Mode::Trickle, 100ms);
        TestContext t;
        pointAt(t, slow.baseUrl(), withDeadline());
        LoginScreenState form(t.ctx());
        form.setEmail("a@x.uz");
        form.setPassword("pw");
        QElapsedTimer clock;
        clock.start();
        form.submit();
        QVERIFY(form.busy());
        QTRY_VERIFY(!form.busy());
        QVERIFY2(within(clock, kDeadline), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(form.message(), QStringLiteral("Tarmoq xatosi: server javobi kutish vaqti tugadi"));
        QCOMPARE(form.email(), QStringLiteral("a@x.uz"));
        QCOMPARE(form.password(), QStringLiteral("pw"));
        QVERIFY(!t->get<AuthController>().state().user);
        QCOMPARE(slow.requests(), 1);
    }

    void listReadAgainstATrickleFails()
    {
        SlowServer slow(SlowServer::Mode::Trickle, 100ms);
        TestContext t;
        pointAt(t, slow.baseUrl(), withDeadline());
        QElapsedTimer clock;
        clock.start();
        const auto docs = await(DocEndpoints::of(t.ctx()).loadDocs("orders"));
        QVERIFY(within(clock, kDeadline));
        QVERIFY(!docs); // a failure, not an empty list
        QVERIFY(slow.trickled() >= 5);
    }

    // An upload the server stops taking ends at the send limit, as an
    // answer that never came (the same key may try again).
    void stalledUploadEndsAtTheSendLimit()
    {
        SlowServer slow(SlowServer::Mode::NeverRead);
        TestContext t;
        ApiClient::Timeouts limits;
        limits.send = kSendLimit;
        pointAt(t, slow.baseUrl(), limits);
        // Larger than what the loopback buffers take in; sparse, so cheap.
        QFile file(t.dir.filePath("big.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(64) << 20));
        file.close();
        auto form = fileForm({{"kind", "avatar"}}, file.fileName());
        QVERIFY(form);
        QElapsedTimer clock;
        clock.start();
        RepositoryFrame frame(t.ctx());
        const Reply r = await(frame.uploadMultipart("/api/upload", std::move(form), ActionKey()));
        QVERIFY2(clock.elapsed() < kSendLimit.count() + kSlackMs,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(r.failed);
        QCOMPARE(r.failure, ApiError::Kind::Send);
        QVERIFY(r.timedOut);
        const WriteResult w = judgeWrite(r, WriteRule::of("Yuklanmadi"));
        QCOMPARE(w.errorText(), WriteRule::kNetwork);
        QVERIFY(w.unanswered);
    }
};

QTEST_MAIN(DeadlinesTest)
#include "test_deadlines.moc"
