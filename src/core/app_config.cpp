#include "core/app_config.h"

namespace {
QString &origin()
{
    static QString value = QStringLiteral(DORVEXA_BASE_URL);
    return value;
}
} // namespace

QString AppConfig::baseUrl()
{
    return origin();
}

void AppConfig::setBaseUrl(const QString &url)
{
    QString v = url;
    while (v.endsWith(u'/'))
        v.chop(1);
    origin() = v;
}

QString AppConfig::imageUrl(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    return baseUrl() + (path.startsWith(u'/') ? path : u'/' + path);
}
