#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The icon font the app embeds. The app registers it before it makes its
// window: a font added while a window exists makes that window lay out every
// text again at its next frame, at start a sixth of the work to the first one.
class IconFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    using QObject::QObject;

    QString family() const { return registered(); }
    // Registers the font at the first call and returns its family; empty
    // when the font could not be read (icons then draw as their names).
    static QString registered();
};
