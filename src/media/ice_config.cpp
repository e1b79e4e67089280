/*
 * Turns the ICE servers' JSON into URIs, one address at a time: the scheme is split off, the host
 * part is brought to a single form, and the result is kept as STUN or TURN. Addresses of other
 * schemes, or without a scheme or host, are skipped.
 */
#include "media/ice_config.h"

#include <QJsonArray>
#include <QUrl>

namespace {
QStringList urlsOf(const QJsonObject &server)
{
    const QJsonValue urls = server.value(QStringLiteral("urls"));
    QStringList out;
    if (urls.isString())
        out << urls.toString();
    // A single string gives an empty array here, so it is not added twice.
    for (const QJsonValue &v : urls.toArray())
        if (v.isString())
            out << v.toString();
    return out;
}

QString encoded(const QJsonValue &v)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(v.toString()));
}
} // namespace

IceConfig IceConfig::of(const QList<QJsonObject> &iceServers)
{
    IceConfig config;
    for (const QJsonObject &server : iceServers) {
        for (const QString &url : urlsOf(server)) {
            const qsizetype colon = url.indexOf(u':');
            if (colon <= 0)
                continue;
            const QString scheme = url.left(colon).toLower();
            // "stun:host:port" and "stun://host:port" both name the host.
            QString rest = url.mid(colon + 1);
            if (rest.startsWith(QLatin1String("//")))
                rest = rest.mid(2);
            if (rest.isEmpty())
                continue;
            if (scheme == QLatin1String("stun") || scheme == QLatin1String("stuns")) {
                if (config.stunServer.isEmpty())
                    config.stunServer = QStringLiteral("stun://") + rest;
            } else if (scheme == QLatin1String("turn") || scheme == QLatin1String("turns")) {
                config.turnServers << scheme + QStringLiteral("://") +
                                          encoded(server.value(QStringLiteral("username"))) + u':' +
                                          encoded(server.value(QStringLiteral("credential"))) + u'@' + rest;
            }
        }
    }
    return config;
}
