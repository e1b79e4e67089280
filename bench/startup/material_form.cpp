// The second baseline: a minimal Material sign-in form (a title, two fields,
// a button and two flat buttons), started and reported like the app. With
// DORVEXA_KEY_ECHO_PROBE set it stays open with its first field focused and
// reports the frame that echoes each key (bench_keystroke).
#include "../key_echo_probe.h"
#include "app/first_frame_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    // Typed into by bench_keystroke, the form stays open past its first frame.
    FirstFrameProbe probe(!KeyEchoProbe::requested());
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    probe.engineReady();
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Sign in"
    Material.primary: "#039BE5"
    Material.accent: "#039BE5"

    ColumnLayout {
        objectName: "signInForm"
        anchors.centerIn: parent
        width: 380
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Sign in"
            font.pixelSize: 28
            font.bold: true
        }
        TextField {
            objectName: "email"
            Layout.fillWidth: true
            placeholderText: "Email"
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "Password"
            echoMode: TextInput.Password
        }
        Button {
            Layout.fillWidth: true
            text: "Sign in"
            highlighted: true
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                flat: true
                text: "Sign in by SMS"
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                flat: true
                text: "Forgot password?"
            }
        }
    }
}
)");
    if (!probe.watch(engine, QStringLiteral("signInForm")))
        return 1;
    if (KeyEchoProbe::requested()) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        auto *field = window ? window->findChild<QQuickItem *>(QStringLiteral("email")) : nullptr;
        if (!field)
            return 1;
        field->forceActiveFocus();
        new KeyEchoProbe(window);
    }
    return QGuiApplication::exec();
}
