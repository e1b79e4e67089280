#pragma once

#include "test_container.h"

#include <QDir>
#include <QList>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <memory>

// Collects every warning and error message while alive, so QML tests can
// fail on any of them. Several may be alive at once (a harness and a test's
// own); each sees every message. Messages still reach the previous handler.
class QmlWarnings
{
public:
    QmlWarnings()
    {
        if (live().isEmpty())
            previous() = qInstallMessageHandler(&QmlWarnings::handle);
        live().append(this);
    }
    ~QmlWarnings()
    {
        live().removeOne(this);
        if (live().isEmpty())
            qInstallMessageHandler(previous());
    }
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    QStringList &warnings() { return messages; }

    QStringList messages;

private:
    static QList<QmlWarnings *> &live()
    {
        static QList<QmlWarnings *> instances;
        return instances;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Qt 6.4's views say this when rows go while a delegate is still
        // being made; nothing is wrong on screen.
        const bool qtNoise = message.startsWith(QLatin1String("DelegateModel::cancel: index out range"));
        if (type != QtDebugMsg && type != QtInfoMsg && !qtNoise)
            for (QmlWarnings *w : live())
                w->messages.append(message);
        if (previous())
            previous()(type, context, message);
    }
};

// Finds an item by objectName in the item tree; items made by repeaters and
// loaders are not QObject children of the window, so findChild misses them.
inline QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    const auto children = from->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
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

template <typename T = QQuickItem> T *findNamed(QObject *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Scrolls the nearest flickable holding the item until the item is in view,
// as a user would before clicking it.
inline void scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        if (!content)
            return;
        const QRectF r = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const qreal top = p->property("contentY").toReal();
        if (r.top() < top)
            p->setProperty("contentY", r.top());
        else if (r.bottom() > top + p->height())
            p->setProperty("contentY", qMin(r.top(), r.bottom() - p->height()));
        return;
    }
}

inline void clickItem(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    scrollIntoView(item);
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// Renders one more frame of the window and waits for it: by then bindings,
// layouts and the scene graph have caught up with what came before.
inline bool nextFrame(QQuickWindow *window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(5000);
}

// The folder DORVEXA_SCREENSHOTS names, or empty: pictures of screens for
// people to look at are taken only when it is set.
inline QString screenshotFolder()
{
    return qEnvironmentVariable("DORVEXA_SCREENSHOTS");
}

// Saves what the window shows as <name>.png in the screenshot folder once
// two frames in a row look the same, so transitions have ended (a spinner
// never rests: after a second of frames the last one is taken).
inline void saveScreenshot(QQuickWindow *window, const QString &name)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    QImage shown = window->grabWindow();
    for (int frame = 0; frame < 60; ++frame) {
        QVERIFY(nextFrame(window));
        QImage next = window->grabWindow();
        const bool still = next == shown;
        shown = std::move(next);
        if (still && frame > 0)
            break;
    }
    QDir().mkpath(folder);
    QVERIFY(shown.save(folder + u'/' + name + QStringLiteral(".png")));
}

// True when no image under `root` is still loading.
inline bool imagesSettled(QQuickItem *root)
{
    if (root->inherits("QQuickImageBase") && root->property("status").toInt() == 2) // Image.Loading
        return false;
    const auto children = root->childItems();
    return std::all_of(children.begin(), children.end(), [](QQuickItem *c) { return imagesSettled(c); });
}

// The one QML harness of the tests: an engine that sees the app's modules,
// offscreen windows made from snippets (show) or a 1024x700 window holding
// one item (load), and every warning recorded, so a test can demand that a
// screen loads and runs without one.
class QmlHarness
{
public:
    QmlHarness() { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    ~QmlHarness() { root.reset(); }

    // Creates `source` (a Window) and shows it, or returns null with the
    // errors in `error`.
    std::unique_ptr<QQuickWindow> show(const QByteArray &source, QString *error = nullptr)
    {
        dorvexa::testing::attachContainer(engine);
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("qrc:/test/Snippet.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            if (error)
                *error = component.errorString();
            return {};
        }
        auto *made = qobject_cast<QQuickWindow *>(object.get());
        if (!made)
            return {};
        object.release();
        std::unique_ptr<QQuickWindow> owned(made);
        owned->show();
        owned->requestActivate();
        if (!QTest::qWaitForWindowExposed(owned.get()))
            return {};
        return owned;
    }

    // Creates `source` (a QML document) as the harness window's only content.
    QQuickItem *load(const QByteArray &source)
    {
        showWindow();
        dorvexa::testing::attachContainer(engine);
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("qrc:/test/Harness.qml")));
        if (!QTest::qWaitFor([&] { return !component.isLoading(); }, 5000))
            warnings << QStringLiteral("the QML document did not finish loading");
        if (!component.isReady())
            warnings << component.errorString();
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (root) {
            root->setParentItem(window.contentItem());
            root->setSize(window.size());
        }
        return root.get();
    }

    // Searches the visual tree, which also holds delegates and popups' items.
    QQuickItem *find(const QString &objectName) const { return findItem(window.contentItem(), objectName); }
    // Whether the named item is there and shown (parts made on demand are
    // absent until needed).
    bool shows(const QString &objectName) const
    {
        const QQuickItem *item = find(objectName);
        return item && item->isVisible();
    }

    // Clicks the centre of an item, as a user would.
    void click(QQuickItem *item) { clickItem(&window, item); }
    void type(QQuickItem *field, const QString &text)
    {
        QVERIFY(field);
        field->forceActiveFocus();
        typeText(text);
    }
    // Types into whatever holds the focus.
    void typeText(const QString &text) { typeText(&window, text); }
    static void typeText(QWindow *into, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, into, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void key(Qt::Key k) { QTest::keyClick(&window, k); }

    // The warnings so far, for a failure message.
    const char *why()
    {
        m_why = warnings.join(QLatin1Char('\n')).toUtf8();
        return m_why.constData();
    }

    QmlWarnings collected;
    QStringList &warnings = collected.messages;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

private:
    void showWindow()
    {
        if (window.isVisible())
            return;
        window.resize(1024, 700);
        window.show();
        window.requestActivate();
        if (!QTest::qWaitForWindowActive(&window))
            warnings << QStringLiteral("the test window did not become active");
    }

    QByteArray m_why;
};

// Types into whatever holds the focus of `into`.
inline void typeText(QWindow *into, const QString &text)
{
    QmlHarness::typeText(into, text);
}

// How many pixels of `area` are in colour (far from any grey): emoji drawn
// by a colour font have many, black-and-white glyphs none.
inline int colouredPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int high = qMax(c.red(), qMax(c.green(), c.blue()));
            const int low = qMin(c.red(), qMin(c.green(), c.blue()));
            count += high - low > 80 ? 1 : 0;
        }
    return count;
}

// A window in the app's look (`look`: "Light" or "Dark") of width x height
// holding `body`, from the modules `imports` names (Dorvexa.Ui comes anyway).
inline QString themedWindow(const QString &imports, const QString &look, const QString &body,
                            int width = 1024, int height = 700)
{
    return QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Controls.Material
        import Dorvexa.Ui
        %1
        ApplicationWindow {
            width: %2; height: %3
            Material.theme: Material.%4
            Material.primary: Theme.primary
            Material.accent: Theme.primary
            Component.onCompleted: Theme.dark = Material.theme === Material.Dark
            %5
        })")
        .arg(imports, QString::number(width), QString::number(height), look, body);
}

// Pictures of a page for people, in the app's look, light then dark: `page`
// is the window's QML content, from the modules `imports` names (Dorvexa.Ui
// comes anyway); `ready` waits for what the picture should show. Saved as
// <name>-light.png and <name>-dark.png in the screenshot folder.
inline void screenshotsInBothThemes(QmlHarness &qml, const QString &imports, const QString &page,
                                    const QString &name,
                                    const std::function<void(QQuickWindow *)> &ready = {}, int height = 700)
{
    for (const char *look : {"Light", "Dark"}) {
        const QString theme = QString::fromLatin1(look);
        const QString source = themedWindow(imports, theme, page, 1024, height);
        QString error;
        auto window = qml.show(source.toUtf8(), &error);
        QVERIFY2(window, qPrintable(error));
        if (ready) {
            ready(window.get());
            if (QTest::currentTestFailed())
                return;
        }
        saveScreenshot(window.get(), name + u'-' + theme.toLower());
    }
}
