#include "app/main_window.h"

#include "core/routes.h"
#include "ui/colour_emoji.h"
#include "ui/icon_font.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace MainWindow {

void prepare(QQmlEngine &engine)
{
    engine.setImportPathList(
        {QStringLiteral("qrc:/qt/qml"), QLibraryInfo::path(QLibraryInfo::QmlImportsPath)});
    // Qt.quit() and Qt.exit() end the app, as under an application engine.
    QObject::connect(&engine, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&engine, &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
                     Qt::QueuedConnection);
}

std::unique_ptr<QQuickWindow> load(QQmlEngine &engine, QString *error)
{
    QQmlComponent component(&engine, Routes::url(Routes::Main));
    // The icon font is in before the window lays out its first text: a font
    // added later makes it lay out every text again. Registered ahead, it
    // is ready by now.
    IconFont::registered();
    IconFont::registeredOutlined();
    preferColourEmoji();
    std::unique_ptr<QObject> made(component.create());
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    if (!window) {
        if (error)
            *error = made ? QStringLiteral("Main.qml made no window") : component.errorString();
        return nullptr;
    }
    made.release();
    // Incubation paced by the window's frames, as an application engine does.
    if (!engine.incubationController())
        engine.setIncubationController(window->incubationController());
    return std::unique_ptr<QQuickWindow>(window);
}

} // namespace MainWindow
