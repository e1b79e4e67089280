#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "test_context.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

// The one table of routes, and the container QML gets from its engine.
class RoutesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A renamed or moved file breaks its route here, not on a click.
    void everyRouteCompiles_data()
    {
        QTest::addColumn<int>("route");
        const QMetaEnum routes = QMetaEnum::fromType<Routes::Route>();
        for (int i = 0; i < routes.keyCount(); ++i)
            QTest::newRow(routes.key(i)) << routes.value(i);
    }
    void everyRouteCompiles()
    {
        QFETCH(int, route);
        TestContext t;
        QQmlEngine engine;
        t->attach(&engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QUrl url = Routes::url(Routes::Route(route));
        QVERIFY(url.toString().startsWith(QStringLiteral("qrc:/qt/qml/Dorvexa/")));
        QQmlComponent component(&engine, url);
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }

    // QML reads the same table, and an engine's singletons and the states it
    // makes use the container attached to it, not the app's.
    void qmlSeesTheTableAndTheEnginesContainer()
    {
        TestContext app;
        TestContext own;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // No container falls to an engine nobody attached one to.
        QCOMPARE(AppContext::fromEngine(&engine), nullptr);
        own->attach(&engine);
        QCOMPARE(AppContext::fromEngine(&engine), &own.ctx());

        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Dorvexa.Core\n"
                          "QtObject { property url settings: Routes.urlOf(Routes.Settings)\n"
                          "property string base: App.baseUrl\n property var nav: Navigator }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("settings").toUrl(), Routes::url(Routes::Settings));
        QCOMPARE(object->property("base").toString(), own->baseUrl());
        QCOMPARE(object->property("nav").value<QObject *>(), &own->get<Navigator>());
        QCOMPARE(AppContext::of(object.get()), &own.ctx());
    }
};

QTEST_MAIN(RoutesTest)
#include "test_routes.moc"
