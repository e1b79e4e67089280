/*
 * Builds small QML scenes from strings and checks the Dorvexa.Ui elements in them: a sale item
 * thumbnail, the conversion of a local path to a file URL, and a navigation bar as seen through
 * the accessibility interface. Scenes are loaded through QmlHarness, then their items are read
 * back from C++ by object name or property. The thumbnail test also runs a fake server that
 * supplies the pictures. Each test ends by requiring that no unexpected QML warnings were raised.
 */
#include "../support/accessibility_tree.h"
#include "core/app_config.h"
#include "qml_harness.h"
#include "test_context.h"

namespace {

QByteArray png(int w, int h)
{
    return pngBytes(w, h, Qt::darkGreen);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake, which then runs once per row. A failed check returns from the slot at once, so later
// lines in it do not run.
class UiKitViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The product picture, or the placeholder when there is none to show.
    void saleItemThumb_data()
    {
        // The text is pasted into the QML unquoted, so a row carries its own quotes: null and 42
        // arrive as a literal and a number, "\"\"" as an empty string.
        QTest::addColumn<QString>("imageUrl"); // a QML expression
        QTest::addColumn<bool>("picture");
        QTest::newRow("none") << "null" << false;
        QTest::newRow("empty") << "\"\"" << false;
        // $ORIGIN stands for the fake server's address, which is known only once the test runs.
        QTest::newRow("absolute URL") << "\"$ORIGIN/media/wide.png\"" << true;
        QTest::newRow("server path") << "\"/media/wide.png\"" << true;
        QTest::newRow("not found") << "\"/media/missing.png\"" << false;
        // Served with status 200 and an image type but the body "hello", so this fails at decoding
        // rather than at the request.
        QTest::newRow("not a picture") << "\"/media/text.png\"" << false;
        QTest::newRow("not text") << "42" << false;
    }
    void saleItemThumb()
    {
        QFETCH(QString, imageUrl);
        QFETCH(bool, picture);
        // Declared first and so destroyed last: the window and the QML harness are gone before the
        // server they load from.
        TestContext t;
        t.server.on("GET", "/media/wide.png", FakeReply::text(200, png(120, 60), "image/png"));
        t.server.on("GET", "/media/text.png", FakeReply::text(200, "hello", "image/png"));
        // The base URL is shared by the whole process. It is put back straight after the window is
        // made, ahead of the first check, because a failing check would return and leave the fake
        // address to later tests.
        const QString origin = AppConfig::baseUrl();
        AppConfig::setBaseUrl(t.server.baseUrl());
        QmlWarnings catcher;
        QmlHarness qml;
        const QString source =
            QStringLiteral("import QtQuick\nimport Dorvexa.Ui\n"
                           "Window { width: 200; height: 200\n"
                           "SaleItemThumb { objectName: \"thumb\"; size: 44; imageUrl: %1 } }")
                .arg(QString(imageUrl).replace("$ORIGIN", t.server.baseUrl()));
        QString error;
        auto window = qml.show(source.toUtf8(), &error);
        AppConfig::setBaseUrl(origin);
        QVERIFY2(window, qPrintable(error));
        QQuickItem *thumb = findNamed(window.get(), QStringLiteral("thumb"));
        // The served picture is 120 by 60, yet the thumbnail must stay a 44 square, with or
        // without a picture.
        QCOMPARE(thumb->width(), 44.0);
        QCOMPARE(thumb->height(), 44.0);
        // The picture's item has no object name to search for, so it is recognised by having a
        // "ready" property; an unknown property gives an invalid QVariant.
        QQuickItem *rounded = nullptr;
        for (QQuickItem *child : thumb->childItems())
            if (child->property("ready").isValid())
                rounded = child;
        QVERIFY(rounded);
        // A true value can simply be waited for. False may also hold before loading ends, so that
        // case waits for the images to settle first, or it could pass too early.
        if (picture) {
            QTRY_VERIFY(rounded->property("ready").toBool());
        } else {
            // The image has failed or has nothing to load: it would be ready by now.
            QTRY_VERIFY(imagesSettled(thumb));
            QVERIFY(!rounded->property("ready").toBool());
        }
        // The grey square shows exactly when the picture does not.
        QQuickItem *placeholder = thumb->childItems().first();
        // Relies on the placeholder being the thumbnail's first child item; reordering the
        // children breaks this check.
        QCOMPARE(placeholder->isVisible(), !picture);
        // For the "server path" row this also proves that the path was resolved against the base
        // URL.
        QCOMPARE(t.server.count("GET", "/media/wide.png") > 0, picture);
        // A picture that fails to load is reported by the image element itself.
        catcher.warnings().removeIf([](const QString &w) { return w.contains(QLatin1String("QML Image:")); });
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A picked file shows through a file URL with no host, the drive letter
    // in its path, that reads back as the file; no path gives no address.
    void localFileUrl_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("file"); // the path the URL names here
        QTest::newRow("unix") << "/home/a/b.jpg"
                              << "file:///home/a/b.jpg"
                              << "/home/a/b.jpg";
        // Only Windows reads a drive path back without the first slash.
        QTest::newRow("drive letter") << "C:/Users/a/b.jpg"
                                      << "file:///C:/Users/a/b.jpg"
#ifdef Q_OS_WIN
                                      << "C:/Users/a/b.jpg";
#else
                                      << "/C:/Users/a/b.jpg";
#endif
        // An unescaped # would start a URL fragment and cut the path down to "/home/a/my photo",
        // hence %23.
        QTest::newRow("blank and hash in the name") << "/home/a/my photo#1.jpg"
                                                    << "file:///home/a/my photo%231.jpg"
                                                    << "/home/a/my photo#1.jpg";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }
    void localFileUrl()
    {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QFETCH(QString, file);
        QmlHarness qml;
        QQuickItem *item =
            qml.load("import QtQuick\nimport Dorvexa.Ui\n"
                     "Item { property string path; readonly property string url: Media.fileUrl(path) }");
        QVERIFY2(item, qPrintable(qml.warnings.join('\n')));
        // Set after loading, so the url binding is evaluated again and the path needs no escaping
        // as QML source.
        item->setProperty("path", path);
        const QString shown = item->property("url").toString();
        QCOMPARE(shown, url);
        if (!url.isEmpty()) {
            QVERIFY(QUrl(shown).isLocalFile());
            QCOMPARE(QUrl(shown).host(), QString());
            QCOMPARE(QUrl(shown).toLocalFile(), file);
        }
        QVERIFY2(qml.warnings.isEmpty(), qPrintable(qml.warnings.join('\n')));
    }

    // A screen reader reads the navigation bar's destinations as page tabs,
    // the current one selected, and can press one.
    void navigationBarReadAloud()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        QString error;
        auto window = qml.show(R"(
            import QtQuick
            import Dorvexa.Ui
            Window {
                width: 600; height: 200
                NavigationBar {
                    objectName: "bar"
                    width: parent.width
                    currentIndex: 1
                    destinations: [{label: "Kassa", icon: "home"}, {label: "Tovarlar", icon: "inventory"}]
                    onActivated: index => currentIndex = index
                }
            })",
                               &error);
        QVERIFY2(window, qPrintable(error));
        const a11y::Reader reader;
        QVERIFY(nextFrame(window.get()));
        const QList<a11y::Node> tabs = a11y::shownOf(window.get(), QAccessible::PageTab);
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs.at(0).name, QStringLiteral("Kassa"));
        // The bar starts at index 1, so the second tab is the selected one and the press below has
        // a change to make.
        QVERIFY(!tabs.at(0).state.selected);
        QVERIFY(tabs.at(1).state.selected);
        QAccessibleInterface *first = QAccessible::queryAccessibleInterface(tabs.at(0).object);
        QVERIFY(first->actionInterface());
        // The press has to reach onActivated, whose handler moves currentIndex from 1 to 0.
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(findItem(window.get(), QStringLiteral("bar"))->property("currentIndex").toInt(), 0);
        // The nodes in tabs were taken before the press, so the state is read afresh from the
        // object.
        QTRY_VERIFY(a11y::of(tabs.at(0).object).state.selected);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

// The class is declared in a source file, so its moc output has to be included here for Q_OBJECT
// to link.
QTEST_MAIN(UiKitViewsTest)
#include "test_ui_kit_views.moc"
