#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The server's ICE list in the URI form webrtcbin takes: the first STUN
// server for "stun-server" (stun://host:port) and every TURN server for
// "add-turn-server" (turn(s)://user:credential@host:port), user and
// credential percent-encoded. These URIs hold secrets: never log them.
struct IceConfig
{
    QString stunServer; // empty for none
    QStringList turnServers;

    static IceConfig of(const QList<QJsonObject> &iceServers);
};
