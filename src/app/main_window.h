#pragma once

#include <QString>
#include <memory>

class QQmlEngine;
class QQuickWindow;

// The app's window, made from Main.qml by a plain QQmlEngine. An application
// engine would also pass every QML file's address through a file selector
// and look for modules beside the program and in a resource folder that
// holds none; the app has no selector folders, and each such look-up searches
// every resource the app embeds (about 80). Together they were a tenth of
// the work before the first frame.
namespace MainWindow {

// The import paths: the app's own modules, then Qt's.
void prepare(QQmlEngine &engine);

// The window, or none with `error` saying why. The icon font is registered
// (or its registration ahead waited for) before the window is made.
std::unique_ptr<QQuickWindow> load(QQmlEngine &engine, QString *error = nullptr);

} // namespace MainWindow
