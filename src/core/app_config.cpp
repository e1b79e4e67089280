/*
 * Keeps one process-wide origin, seeded from the built-in constant on first use and replaceable at
 * run time, and joins relative media paths to an origin.
 */
#include "core/app_config.h"

// Generated from the build's DORVEXA_BASE_URL (built_in_origin.cpp.in).
extern const char kBuiltInOrigin[];

namespace {
QString &origin()
{
    static QString value = QString::fromUtf8(kBuiltInOrigin);
    return value;
}
} // namespace

QString AppConfig::version()
{
    return QStringLiteral("0.0.0.0.17");
}

QString AppConfig::baseUrl()
{
    return origin();
}

void AppConfig::setBaseUrl(const QString &url)
{
    QString v = url;
    // imageUrl puts in the joining slash itself, so "host//" is stored as "host".
    while (v.endsWith(u'/'))
        v.chop(1);
    origin() = v;
}

QString AppConfig::imageUrl(const QString &path, const QString &origin)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    return origin + (path.startsWith(u'/') ? path : u'/' + path);
}
