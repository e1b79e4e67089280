import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// The body of a dialog opened as a navigator route
// (`Navigator.push(url, properties, Navigator.Dialog)`): a title, the
// content, and the buttons (`buttons: [...]`) at the bottom right. With a
// `confirmLabel` it draws the usual pair itself: "Bekor", which closes with
// `cancelResult`, and the confirm button, which emits `confirmed`.
Pane {
    id: dialog

    property string title
    default property alias content: body.data
    property alias buttons: buttonRow.data

    property string confirmLabel
    property string confirmName: "confirmButton"
    property string confirmIcon
    property bool confirmFlat: false
    property bool confirmEnabled: true
    property string cancelLabel: "Bekor"
    property var cancelResult: undefined

    signal confirmed()

    contentWidth: 44 * Theme.unit
    padding: 3 * Theme.unit
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        TextLabel {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.title
            wrapMode: Text.Wrap
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.unit
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            visible: buttonRow.children.length > 0 || pair.active
            spacing: Theme.unit

            RowLayout {
                id: buttonRow
                visible: children.length > 0
                spacing: Theme.unit
            }
            // Made only when asked for, so no hidden button shares a name
            // with a dialog's own.
            Loader {
                id: pair
                active: dialog.confirmLabel !== ""
                visible: active
                sourceComponent: RowLayout {
                    spacing: Theme.unit

                    Button {
                        objectName: "cancelButton"
                        text: dialog.cancelLabel
                        flat: true
                        Accessible.name: text
                        onClicked: Navigator.pop(dialog.cancelResult)
                    }
                    FilledButton {
                        objectName: dialog.confirmName
                        text: dialog.confirmLabel
                        iconName: dialog.confirmIcon
                        flat: dialog.confirmFlat
                        enabled: dialog.confirmEnabled
                        onClicked: dialog.confirmed()
                    }
                }
            }
        }
    }
}
