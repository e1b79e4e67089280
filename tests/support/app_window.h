#pragma once

// The real application window over a test container, with helpers to find,
// click and wait for what it shows.

#include "core/navigator.h"
#include "qml_harness.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

struct AppWindow
{
    AppWindow()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        dorvexa::testing::attachContainer(engine);
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/App/Main.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    }

    // A visible item by objectName; items made by repeaters and views have no
    // QObject parent, so the item tree is walked.
    QQuickItem *find(const QString &name, QQuickItem *from = nullptr) const
    {
        if (!from)
            from = window->contentItem();
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = find(name, child))
                return found;
        return nullptr;
    }
    // Shown or not.
    QQuickItem *findAny(const QString &name) const { return findItem(window->contentItem(), name); }
    QStringList visibleNames(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names)
            if (find(n))
                out << n;
        return out;
    }
    void click(QQuickItem *item) const
    {
        scrollIntoView(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    }
    bool clickNamed(const QString &name) const
    {
        QQuickItem *item = find(name);
        if (!item)
            return false;
        click(item);
        return true;
    }

    QmlWarnings warnings; // before the engine, so it hears the whole life of the window
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};
