#pragma once

#include "qml_test.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <memory>

// Shows QML offscreen in a real window and records every warning, so a test
// can demand that a screen loads and runs without one.
class QmlHarness
{
public:
    QmlHarness()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(1024, 700);
        window.show();
        window.requestActivate();
        if (!QTest::qWaitForWindowActive(&window))
            warnings << QStringLiteral("the test window did not become active");
    }
    ~QmlHarness() { root.reset(); }

    // Creates `source` (a QML document) as the window's only content.
    QQuickItem *load(const QByteArray &source)
    {
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("qrc:/test/Harness.qml")));
        for (int i = 0; component.isLoading() && i < 500; ++i)
            QTest::qWait(10);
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

    // Clicks the centre of an item, as a user would.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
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
    QByteArray m_why;
};
