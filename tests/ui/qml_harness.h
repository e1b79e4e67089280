#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QtTest>
#include <memory>

// Collects every warning while alive, so a test can fail on QML warnings.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        s_warnings.clear();
        s_previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher() { qInstallMessageHandler(s_previous); }
    static QStringList &warnings() { return s_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_warnings << message;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
};

// A QML engine that sees the app's modules, and windows made from snippets.
class QmlHarness
{
public:
    QmlHarness() { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // Creates `source` (a Window) and shows it, or returns null with the
    // errors in `error`.
    std::unique_ptr<QQuickWindow> show(const QByteArray &source, QString *error = nullptr)
    {
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("qrc:/test/Snippet.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            if (error)
                *error = component.errorString();
            return {};
        }
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        if (!window)
            return {};
        object.release();
        std::unique_ptr<QQuickWindow> owned(window);
        owned->show();
        owned->requestActivate();
        if (!QTest::qWaitForWindowExposed(owned.get()))
            return {};
        return owned;
    }

    QQmlEngine engine;
};

template <typename T = QQuickItem> T *findNamed(QObject *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Finds a visible item by objectName in the window's item tree, popups and
// list delegates included (they are not always QObject children).
inline QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    QQuickItem *root =
        window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
    QList<QQuickItem *> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeFirst();
        if (item->objectName() == name && item->isVisible())
            return item;
        todo << item->childItems();
    }
    return nullptr;
}

inline void clickItem(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}
