import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.AppLock
import Dorvexa.Ui

// The PIN keypad over the whole window. It has no keyboard input and nothing
// dismisses it but the right PIN or a biometric unlock.
Pane {
    id: screen

    padding: 3 * Theme.unit

    AppLockScreenState {
        id: lockState
    }

    // The automatic biometric attempt comes right after the first frame.
    Component.onCompleted: Qt.callLater(lockState.tryBiometric)

    ColumnLayout {
        anchors.fill: parent
        spacing: 3 * Theme.unit

        Item {
            Layout.fillHeight: true
        }

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "lock"
            size: 48
        }

        TextLabel {
            objectName: "pinPrompt"
            Layout.alignment: Qt.AlignHCenter
            text: lockState.wrongPin ? "PIN noto'g'ri" : "PIN kodni kiriting"
            color: lockState.wrongPin ? Theme.error : Theme.textOnSurface
            font.pixelSize: Theme.headingSize
        }

        Row {
            objectName: "pinDots"
            Layout.alignment: Qt.AlignHCenter
            spacing: 2 * Theme.unit

            Repeater {
                model: 6
                Rectangle {
                    required property int index
                    width: 14
                    height: 14
                    radius: 7
                    border.width: 2
                    border.color: Theme.textOnSurface
                    color: lockState.typed > index ? Theme.textOnSurface : "transparent"
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        GridLayout {
            objectName: "keypad"
            Layout.alignment: Qt.AlignHCenter
            columns: 3
            rowSpacing: 16
            columnSpacing: 24

            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9"]
                KeyButton {
                    required property string modelData
                    objectName: "key" + modelData
                    text: modelData
                    onClicked: lockState.digit(Number(modelData))
                }
            }
            KeyButton {
                objectName: "keyBiometric"
                iconName: "fingerprint"
                Accessible.name: "Barmoq izi"
                onClicked: lockState.retryBiometric()
            }
            KeyButton {
                objectName: "key0"
                text: "0"
                onClicked: lockState.digit(0)
            }
            KeyButton {
                objectName: "keyBackspace"
                iconName: "backspace"
                Accessible.name: "Oxirgi raqamni o'chirish"
                onClicked: lockState.backspace()
            }
        }

        Item {
            Layout.preferredHeight: 24
        }
    }

    component KeyButton: RoundButton {
        id: key

        property string iconName

        Layout.preferredWidth: 9 * Theme.unit
        Layout.preferredHeight: 9 * Theme.unit
        font.pixelSize: Theme.headlineSize
        focusPolicy: Qt.NoFocus

        background: Rectangle {
            radius: width / 2
            color: Theme.tint(Theme.textOnSurface, key.down ? 0.16 : key.hovered ? 0.10 : 0.06)
        }

        contentItem: Item {
            TextLabel {
                anchors.centerIn: parent
                visible: key.iconName === ""
                text: key.text
                font: key.font
            }
            Icon {
                anchors.centerIn: parent
                visible: key.iconName !== ""
                name: key.iconName
            }
        }
    }
}
