#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// What an avatar without a picture shows.
class AvatarText : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Avatars)
    QML_SINGLETON
public:
    using QObject::QObject;

    // The first whole character of the name (an emoji or a letter with its
    // accents, never half of one), in capitals; "?" for a blank name.
    Q_INVOKABLE static QString initial(const QString &name);
};
