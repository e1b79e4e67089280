#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// The address of a file on this computer ("/home/a/b.jpg", "C:/Users/a/b.jpg"):
// the one way local files become URLs. Empty for no path.
QString localFileUrl(const QString &path);

// Media addresses for QML: server paths become absolute URLs on the server,
// local files file URLs.
class MediaQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Media)
    QML_SINGLETON
public:
    using QObject::QObject;

    // Text or none in; empty when there is no address.
    Q_INVOKABLE QString imageUrl(const QVariant &path) const;
    Q_INVOKABLE QString fileUrl(const QString &path) const { return localFileUrl(path); }
};
