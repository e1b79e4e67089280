/*
 * Builds the container a test runs against and decides when its network traffic has settled. The
 * constructor and restart() build from options() over the same server, store and folder, then
 * publish the result through a global pointer that container() reads. The idle checks combine
 * answers held back by the server, chat polls and the client's open requests; settleNetwork() and
 * the destructor rest on them.
 */
#include "test_context.h"

#include "core/navigator.h"
#include "features/chat/chat_poller.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>

namespace dorvexa::testing {
namespace {
// A QPointer turns null when its container is destroyed, so container() gives null, not a dangling
// pointer.
QPointer<AppContext> g_testContainer;
} // namespace

void useContainer(AppContext *context)
{
    g_testContainer = context;
}

AppContext *container()
{
    return g_testContainer;
}
} // namespace dorvexa::testing

TestContext::TestContext(bool tls)
    : server(tls)
{
    restart();
}

TestContext::~TestContext()
{
    letRepliesLand();
    context.reset();
}

void TestContext::letRepliesLand()
{
    if (!context)
        return;
    // Answers a test holds back on purpose are never waited for.
    if (QTest::qWaitFor([this] { return server.heldBack() > 0 || networkIdle(*this); }, kTryTimeoutMs))
        (void)eventsDrained();
}

AppContext::Options TestContext::options() const
{
    AppContext::Options o;
    o.baseUrl = server.baseUrl();
    o.secrets = backend ? backend : std::shared_ptr<SecretBackend>(secrets);
    o.dataDir = dir.path() + QStringLiteral("/data");
    o.tempDir = dir.path() + QStringLiteral("/tmp");
    o.documentsDir = dir.path() + QStringLiteral("/documents");
    // Options are read when a container is built, so a clock set later takes effect at the next
    // restart().
    if (clock)
        o.clock = clock;
    return o;
}

void TestContext::restart()
{
    // The old container goes first, so two never use the same folders at once.
    context.reset();
    context = std::make_unique<AppContext>(options());
    dorvexa::testing::useContainer(context.get());
}

void settleNetwork(TestContext &t)
{
    QVERIFY(eventsDrained());
    QTRY_VERIFY(networkIdle(t));
    QVERIFY(eventsDrained());
    QTRY_VERIFY(networkIdle(t));
}

bool networkIdle(TestContext &t)
{
    return t.server.heldBack() == 0 && networkIdle(*t.context);
}

bool networkIdle(AppContext &app)
{
    // A chat poll reads the device id before its request exists.
    if (app.has<ChatPoller>() && app.get<ChatPoller>().pollsInFlight() > 0)
        return false;
    // Every reply is the client's, and counts until its caller has run.
    return app.apiClient().pending() == 0;
}

bool answer(TestContext &t, const QUrl &url, const QVariant &result)
{
    auto &nav = t->get<Navigator>();
    // Depth above 1 keeps the root route from being popped.
    if (!QTest::qWaitFor([&] { return nav.depth() > 1 && nav.routes().last().url == url; }))
        return false;
    nav.pop(result);
    return true;
}

QByteArray pngBytes(int w, int h, Qt::GlobalColor fill)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
