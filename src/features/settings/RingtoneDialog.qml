import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Settings
import Dorvexa.Ui

// Chooses the ringtone of incoming calls, each one heard first; closes with
// the chosen id on "Saqlash", with nothing otherwise. Closing ends a preview.
DialogFrame {
    id: dialog

    property string current

    objectName: "ringtoneDialog"
    title: "Qo'ng'iroq ohangi"
    contentWidth: 40 * Theme.unit

    RingtoneDialogState {
        id: tones
        current: dialog.current
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 1.5 * Theme.unit
        Layout.bottomMargin: 1.5 * Theme.unit
        spacing: 0

        Repeater {
            model: tones.ringtones

            ItemDelegate {
                id: toneRow

                required property var modelData
                required property int index
                readonly property bool isPlaying: tones.playing === modelData.id
                readonly property bool isSelected: tones.selected === modelData.id

                objectName: "ringtone_" + modelData.id
                Layout.fillWidth: true
                leftPadding: 0
                rightPadding: 0
                Accessible.ignored: true
                onClicked: tones.select(modelData.id)

                AccessibleProxy {
                    parent: toneRow
                    role: Accessible.RadioButton
                    name: toneRow.modelData.label
                    checkable: true
                    checked: toneRow.isSelected
                }

                contentItem: RowLayout {
                    spacing: Theme.unit

                    Item {
                        implicitWidth: 6 * Theme.unit
                        implicitHeight: 5 * Theme.unit

                        Icon {
                            anchors.centerIn: parent
                            visible: !toneRow.modelData.hasSound
                            name: "ring_volume"
                            color: Theme.muted
                        }
                        AppBarAction {
                            objectName: "preview_" + toneRow.modelData.id
                            anchors.centerIn: parent
                            visible: toneRow.modelData.hasSound
                            label: toneRow.isPlaying ? "To'xtatish" : "Eshitish"
                            iconName: toneRow.isPlaying ? "stop" : "play_arrow"
                            iconColor: Theme.primary
                            onClicked: tones.togglePreview(toneRow.modelData.id)
                        }
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        text: toneRow.modelData.label
                        elide: Text.ElideRight
                    }
                    Icon {
                        objectName: "check_" + toneRow.modelData.id
                        visible: toneRow.isSelected
                        name: "check"
                        color: Theme.success
                    }
                }
            }
        }
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            Accessible.name: text
            onClicked: Navigator.pop()
        },
        FilledButton {
            objectName: "saveButton"
            text: "Saqlash"
            flat: true
            focus: true
            onClicked: Navigator.pop(tones.selected)
            Keys.onReturnPressed: Navigator.pop(tones.selected)
            Keys.onEnterPressed: Navigator.pop(tones.selected)
        }
    ]
}
