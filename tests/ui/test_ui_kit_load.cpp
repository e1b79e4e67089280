#include "qml_harness.h"

#include <QAccessible>
#include <QDirIterator>
#include <QFile>

namespace {

const QString kitDir = QStringLiteral(":/qt/qml/Dorvexa/Ui");

// What a screen gives a component before it shows anything worth checking.
QString probeSettings(const QString &name)
{
    static const QHash<QString, QString> settings{
        {QStringLiteral("FormField"), QStringLiteral("label: 'Ism'; text: 'Ali'; helperText: 'Yordam'")},
        {QStringLiteral("InputDialog"), QStringLiteral("title: 'Narx'; label: 'Yangi narx'; kind: 'number'")},
        {QStringLiteral("ChoiceDialog"),
         QStringLiteral("title: 'Tur'; options: ['Naqd', 'Karta']; current: 1")},
        {QStringLiteral("BusyOverlay"), QStringLiteral("running: true; text: 'Yuklanmoqda'")},
        {QStringLiteral("Avatar"), QStringLiteral("name: 'Ali'")},
        {QStringLiteral("RowBackground"), QStringLiteral("control: ItemDelegate { hoverEnabled: true }")},
        {QStringLiteral("BottomSheet"), QStringLiteral("title: 'Saralash'; width: 400")},
        {QStringLiteral("ConfirmDialog"),
         QStringLiteral("title: 'Savdo'; text: 'O\\'chirilsinmi?'; confirmText: 'Ha'; cancelText: 'Yo\\'q'")},
        {QStringLiteral("PlaceholderScreen"), QStringLiteral("screenTitle: 'Kassa'")},
        {QStringLiteral("AccessibleProxy"), QStringLiteral("role: Accessible.PageTab; name: 'Kassa'")},
        {QStringLiteral("StateView"), QStringLiteral("error: 'Yuklanmadi'; width: 300")},
        // A sheet needs its picker: a stand-in with no rows that failed its read.
        {QStringLiteral("PickerSheet"),
         QStringLiteral("title: 'Tanlash'; width: 400; placeholderText: 'Qidirish'; "
                        "picker: QtObject { property ListModel rows: ListModel {}; property int highlight: 0; "
                        "property bool loading: false; property string error: 'Yuklanmadi'; "
                        "property bool empty: false; signal chosen(var result); function move(d) {} "
                        "function enter() { return false } function scrollTarget(y, h, c) { return -1 } "
                        "function retry() {} }")},
    };
    return settings.value(name);
}

void collectItems(QQuickItem *item, QList<QQuickItem *> &out)
{
    out << item;
    for (QQuickItem *child : item->childItems())
        collectItems(child, out);
}

} // namespace

class UiKitLoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every file of the kit loads in a window, opens if it is a popup, and
    // says nothing: any QML warning is a fault.
    void loadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("singleton");
        QTest::addColumn<bool>("dark");
        QDirIterator it(kitDir, {QStringLiteral("*.qml")});
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const bool singleton = file.readAll().contains("pragma Singleton");
            const QString name = it.fileInfo().completeBaseName();
            // Parts that need a live owner: the navigator's own frame
            // (test_navigator loads it with one), the picker sheet, whose
            // state is a screen's (test_ui_kit_gallery opens it with one), and
            // the capture pages' live parts, made once the media stack has
            // started (test_media_start opens the pages so).
            if (name == QLatin1String("RouteFrame") || name == QLatin1String("PickerSheet") ||
                name == QLatin1String("PhotoCaptureSession") || name == QLatin1String("VideoCaptureSession"))
                continue;
            QTest::newRow(qPrintable(name + QStringLiteral(" light"))) << name << singleton << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" dark"))) << name << singleton << true;
            ++count;
        }
        QVERIFY(count > 0);
    }
    void loadsWithoutWarnings()
    {
        QFETCH(QString, name);
        QFETCH(bool, singleton);
        QFETCH(bool, dark);
        QmlWarnings catcher;
        QmlHarness qml;
        const QString body =
            singleton ? QStringLiteral("property var probe: %1").arg(name)
                      : QStringLiteral("%1 { objectName: \"probe\"; %2 }").arg(name, probeSettings(name));
        QString error;
        auto window = qml.show(QStringLiteral("import QtQuick\nimport QtQuick.Controls\n"
                                              "import QtQuick.Controls.Material\nimport Dorvexa.Ui\n"
                                              "ApplicationWindow { width: 800; height: 600\n"
                                              "Material.theme: %2 ? Material.Dark : Material.Light\n"
                                              "Binding { target: Theme; property: 'dark'; value: %2 }\n"
                                              "%1\n}")
                                   .arg(body, dark ? QStringLiteral("true") : QStringLiteral("false"))
                                   .toUtf8(),
                               &error);
        QVERIFY2(window, qPrintable(error));
        if (QObject *popup = window->findChild<QObject *>(QStringLiteral("probe"));
            popup && popup->metaObject()->indexOfMethod("open()") >= 0) {
            QMetaObject::invokeMethod(popup, "open");
            QTRY_VERIFY(popup->property("opened").toBool());
        }
        QVERIFY(nextFrame(window.get()));

        // Whatever Tab can reach inside the component has a name for screen
        // readers (the component's own name is its user's to give). Names are
        // explicit: controls name themselves only while a reader is active.
        QObject *probe = window->findChild<QObject *>(QStringLiteral("probe"));
        QList<QQuickItem *> items;
        collectItems(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                         : window->contentItem(),
                     items);
        for (QQuickItem *item : std::as_const(items)) {
            if (!item->activeFocusOnTab() || !item->isVisible() || item == probe)
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
            // A control hidden from the tree is read through the proxy covering it.
            if (!a)
                for (QQuickItem *child : item->childItems())
                    if (QString::fromLatin1(child->metaObject()->className()).startsWith("AccessibleProxy"))
                        a = QAccessible::queryAccessibleInterface(child);
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), item->metaObject()->className());
        }
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void themeLoadsTheIconFont()
    {
        QmlWarnings catcher;
        QmlHarness qml;
        auto window = qml.show("import QtQuick\nimport Dorvexa.Ui\nWindow {\n"
                               "  property string family: Theme.iconFamily\n"
                               "  Icon { objectName: 'icon'; name: 'date_range'; size: 24 }\n"
                               "  Text { objectName: 'plain'; text: 'date_range'; font.pixelSize: 24 }\n}");
        QVERIFY(window);
        QTRY_VERIFY(!window->property("family").toString().isEmpty());
        // The ligature draws one square glyph, not the letters of its name.
        auto *icon = findNamed(window.get(), QStringLiteral("icon"));
        auto *plain = findNamed(window.get(), QStringLiteral("plain"));
        QTRY_VERIFY(icon->implicitWidth() > 0 && icon->implicitWidth() <= 26);
        QVERIFY(plain->implicitWidth() > 2 * icon->implicitWidth());
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(UiKitLoadTest)
#include "test_ui_kit_load.moc"
