#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <thread>

// The icon fonts the app embeds, filled and outlined. The app registers it before it makes its
// window: a font added while a window exists makes that window lay out every
// text again at its next frame, at start a sixth of the work to the first one.
class IconFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
    // The outlined icons: the same names, drawn as outlines.
    Q_PROPERTY(QString outlinedFamily READ outlinedFamily CONSTANT)
public:
    using QObject::QObject;

    QString family() const { return registered(); }
    QString outlinedFamily() const { return registeredOutlined(); }
    // Registers the font at the first call and returns its family; empty
    // when the font could not be read (icons then draw as their names).
    static QString registered();
    static QString registeredOutlined();

    // Registers the font on a thread of its own while the start goes on:
    // reading the system's font list, which registering needs first, takes
    // milliseconds that the engine's set-up then covers. registered() waits
    // for it. The colour emoji's faces are readied there too
    // (readyColourEmojiFaces). Made after the application object and gone
    // before it; the thread is joined when this goes.
    class Ahead
    {
    public:
        Ahead();
        ~Ahead();
        Ahead(const Ahead &) = delete;
        Ahead &operator=(const Ahead &) = delete;

    private:
        std::thread m_thread;
    };
};
