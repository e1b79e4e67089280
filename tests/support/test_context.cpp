#include "test_context.h"

TestContext::TestContext(bool tls)
    : server(tls)
{
    restart();
}

TestContext::~TestContext()
{
    if (AppContext::instance() == context.get())
        AppContext::setInstance(nullptr);
}

AppContext::Options TestContext::options() const
{
    AppContext::Options o;
    o.baseUrl = server.baseUrl();
    o.secrets = secrets;
    o.dataDir = dir.path() + QStringLiteral("/data");
    o.tempDir = dir.path() + QStringLiteral("/tmp");
    o.documentsDir = dir.path() + QStringLiteral("/documents");
    if (clock)
        o.clock = clock;
    return o;
}

void TestContext::restart()
{
    context.reset();
    context = std::make_unique<AppContext>(options());
    AppContext::setInstance(context.get());
}
