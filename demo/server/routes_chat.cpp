#include "routes.h"
#include "views.h"

namespace {
using views::str;

QString deviceKey(const QString &userId, const QString &deviceId)
{
    return userId + u'/' + deviceId;
}

QString bearer(const DemoRequest &r)
{
    return QString::fromLatin1(r.header("Authorization").mid(7).trimmed());
}

// A device removed by its owner stays revoked for sessions older than the
// removal; signing in again on it starts afresh.
bool revoked(const Organisation &org, const DemoRequest &r, const QString &deviceId)
{
    const auto it = org.revokedDevices.constFind(deviceKey(r.user.id, deviceId));
    return it != org.revokedDevices.constEnd() && org.sessionNumber(bearer(r)) <= *it;
}
} // namespace

void addChatRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("POST", "/api/chat/heartbeat", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QString id = f.text(QStringLiteral("deviceId"));
        const QString name = f.optText(QStringLiteral("name")).value_or(QString());
        const QString platform = f.optText(QStringLiteral("platform")).value_or(QString());
        if (revoked(org, req, id))
            return DemoReply::json(200, {{QStringLiteral("ok"), false}});
        org.revokedDevices.remove(deviceKey(req.user.id, id));
        QJsonObject user = org.users.get(req.user.id);
        user.insert(QStringLiteral("lastSeenAt"), org.nowIso());
        org.users.put(user);
        org.devices.put(QJsonObject{{QStringLiteral("id"), deviceKey(req.user.id, id)},
                                    {QStringLiteral("deviceId"), id},
                                    {QStringLiteral("userId"), req.user.id},
                                    {QStringLiteral("name"), name},
                                    {QStringLiteral("platform"), platform},
                                    {QStringLiteral("lastSeenAt"), org.nowIso()}});
        return DemoReply::json(200, {{QStringLiteral("ok"), true}});
    });

    r.add("GET", "/api/devices", [&org](DemoRequest &req) {
        const QString current = req.queryValue(QStringLiteral("deviceId"));
        QJsonArray data;
        for (const QJsonObject &d : org.devices.rows())
            if (str(d, "userId") == req.user.id)
                data.append(
                    QJsonObject{{QStringLiteral("id"), str(d, "deviceId")},
                                {QStringLiteral("name"), d.value(QStringLiteral("name"))},
                                {QStringLiteral("platform"), d.value(QStringLiteral("platform"))},
                                {QStringLiteral("current"), str(d, "deviceId") == current},
                                {QStringLiteral("lastSeenAt"), d.value(QStringLiteral("lastSeenAt"))}});
        return DemoReply::data(data);
    });

    r.add("DELETE", "/api/devices/:id", [&org](DemoRequest &req) {
        const QString key = deviceKey(req.user.id, req.param("id"));
        org.devices.require(key, QStringLiteral("Qurilma topilmadi"));
        org.devices.remove(key);
        org.revokedDevices.insert(key, org.lastSessionNumber());
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), req.param("id")}});
    });

    r.add("GET", "/api/chat/poll", [&org](DemoRequest &req) {
        return DemoReply::data(QJsonObject{
            {QStringLiteral("unread"), 0},
            {QStringLiteral("deviceRevoked"), revoked(org, req, req.queryValue(QStringLiteral("deviceId")))},
            {QStringLiteral("incomingCall"), QJsonValue::Null}});
    });

    r.add("GET", "/api/chat/users", [&org](DemoRequest &req) {
        QJsonArray data;
        for (const QJsonObject &u : org.users.rows())
            if (str(u, "id") != req.user.id)
                data.append(views::user(u));
        return DemoReply::data(data);
    });

    // The demo has no conversations yet.
    r.add("GET", "/api/chat/channels", [](DemoRequest &) { return DemoReply::data(QJsonArray()); });
}
