import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.Core
import Dorvexa.App
import Dorvexa.AppLock
import Dorvexa.Ui

// The application frame: look, the route stack with the home route, the
// snack bar, Escape, tap-outside unfocus and the PIN lock over everything.
ApplicationWindow {
    id: window

    // The `theme` setting; the look follows it with a short cross-fade.
    readonly property string themeSetting: Settings.theme
    property string appliedTheme: themeSetting
    readonly property bool logoShown: AppTheme.showsLogo(appliedTheme)

    objectName: "kassaApp"
    width: 1280
    height: 800
    minimumWidth: 1024
    minimumHeight: 700
    visible: true
    title: "DORVEXA"
    Material.theme: AppTheme.materialTheme(appliedTheme)
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    // Texts show in the case they are written: the Material style would put
    // buttons, tabs and menu items in capitals. Every control inherits this.
    font.capitalization: Font.MixedCase

    Binding {
        target: Theme
        property: "dark"
        value: window.Material.theme === Material.Dark
    }

    onThemeSettingChanged: {
        const next = themeSetting;
        const grabbed = window.visible && window.contentItem.parent.grabToImage(result => {
            themeFade.source = result.url;
            window.appliedTheme = next;
            fadeOut.restart();
        });
        if (!grabbed)
            appliedTheme = next;
    }

    background: Rectangle {
        color: window.logoShown ? Theme.logoBackground : window.Material.backgroundColor

        Image {
            anchors.centerIn: parent
            visible: window.logoShown
            // Read only for the look that shows it, not at every start.
            source: window.logoShown ? "qrc:/assets/icon/logo.png" : ""
            opacity: 0.06
        }
    }

    FocusScope {
        id: keyRoot

        anchors.fill: parent
        focus: true

        // Escape closes the topmost dialog, sheet or page, never the home
        // route; a held key closes one route only.
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Escape || event.isAutoRepeat || !Navigator.canPop()) {
                event.accepted = false;
                return;
            }
            Navigator.maybePop();
            event.accepted = true;
        }

        TapUnfocus {
            scope: keyRoot
        }

        Item {
            id: routeLayer

            // Pages are drawn on this; the logo look lets the window show through.
            property color pageBackground: window.logoShown ? "transparent" : window.Material.backgroundColor

            objectName: "routeLayer"
            anchors.fill: parent
            Component.onCompleted: Navigator.attach(routeLayer, home)
        }

        // Made at the first message, then kept for its fades.
        Loader {
            anchors.fill: parent
            active: Snackbar.shown || item !== null
            sourceComponent: SnackBarHost {}
        }
    }

    Component {
        id: home
        RootGate {}
    }

    AppLockGate {
        objectName: "appLockGate"
    }

    // The previous look fading out over the new one.
    Image {
        id: themeFade

        parent: window.contentItem
        anchors.fill: parent
        z: 1000
        visible: opacity > 0
        opacity: 0

        NumberAnimation on opacity {
            id: fadeOut
            running: false
            from: 1
            to: 0
            duration: 200
            onFinished: themeFade.source = ""
        }
    }
}
