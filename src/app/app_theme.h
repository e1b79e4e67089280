#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// How the `theme` setting maps onto the window's look.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The values of the Material style's theme property.
    enum Mode { Light = 0, Dark = 1, System = 2 };
    Q_ENUM(Mode)

    using QObject::QObject;

    // "dark" and "system" as named; anything else, "logo" included, is light.
    Q_INVOKABLE static int materialTheme(const QString &setting);
    // Only "logo" lays the faint logo under a transparent page background.
    Q_INVOKABLE static bool showsLogo(const QString &setting);
};
