#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// Media addresses for QML: server paths become absolute URLs on the server.
class MediaQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Media)
    QML_SINGLETON
public:
    using QObject::QObject;

    // Text or none in; empty when there is no address.
    Q_INVOKABLE QString imageUrl(const QVariant &path) const;
};
