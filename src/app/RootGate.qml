import QtQuick
import QtQuick.Controls
import Dorvexa.Auth
import Dorvexa.Ui

// The home route: a spinner while the saved sign-in loads, then the sign-in
// screen, the saved-accounts lock screen or the main screen. A change of
// screen cross-fades; the same screen is kept with its state. The keyboard
// focus passes through to the screen shown.
FocusScope {
    id: root

    readonly property Item current: stack.currentItem

    RootGateState {
        id: gate
        onKeyChanged: root.show(gate.key)
    }

    function show(key) {
        const screen = screens[key]
        if (stack.depth === 0)
            stack.push(screen, {}, StackView.Immediate)
        else
            stack.replace(screen)
    }

    // The lock screen and the shell, with all its tabs, load when first shown.
    readonly property var screens: ({
            "loading": loadingScreen,
            "login": loginScreen,
            "lock": "qrc:/qt/qml/Dorvexa/Auth/LockScreen.qml",
            "home": "qrc:/qt/qml/Dorvexa/App/DorvexaShell.qml"
        })

    StackView {
        id: stack
        anchors.fill: parent
        focus: true

        replaceEnter: Transition {
            OpacityAnimator { from: 0; to: 1; duration: 200 }
        }
        replaceExit: Transition {
            OpacityAnimator { from: 1; to: 0; duration: 200 }
        }
    }

    Component.onCompleted: show(gate.key)

    Component {
        id: loadingScreen
        Page {
            objectName: "loadingScreen"
            StateView {
                anchors.centerIn: parent
                loading: true
            }
        }
    }
    Component {
        id: loginScreen
        LoginScreen {}
    }
}
