// The first baseline: an empty QML window, started and reported like the app.
#include "app/first_frame_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    FirstFrameProbe probe;
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    probe.engineReady();
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1280; height: 800 }");
    // The content item itself counts as shown.
    if (!probe.watch(engine, QString()))
        return 1;
    return QGuiApplication::exec();
}
