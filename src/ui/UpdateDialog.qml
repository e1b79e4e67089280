import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Offers an update. Taps outside never close it; Escape does, except while
// the installer downloads, when only "Bekor qilish" stops it.
Pane {
    id: dialog

    property updateInfo info
    readonly property bool canPop: !update.downloading
    readonly property bool closesOnScrim: false

    objectName: "updateDialog"
    contentWidth: 360
    padding: 3 * Theme.unit

    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    UpdateDialogState {
        id: update
        info: dialog.info
        onFinished: Navigator.pop()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "system_update"
            size: 40
            color: Theme.primary
        }
        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Yangi versiya mavjud"
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            textFormat: Text.PlainText
            objectName: "updateVersion"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Versiya " + dialog.info.version + " tayyor."
            font.weight: Font.DemiBold
        }
        Label {
            textFormat: Text.PlainText
            objectName: "updateNotes"
            Layout.fillWidth: true
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.info.notes
            font.pixelSize: 13
            color: dialog.Material.hintTextColor
        }
        ProgressBar {
            objectName: "updateProgressBar"
            Layout.fillWidth: true
            visible: update.downloading
            indeterminate: update.progress <= 0
            value: update.progress
        }
        Label {
            textFormat: Text.PlainText
            objectName: "updateProgress"
            Layout.alignment: Qt.AlignHCenter
            visible: update.downloading
            text: "Yuklab olinmoqda... " + Math.round(update.progress * 100) + "%"
        }
        Label {
            textFormat: Text.PlainText
            objectName: "updateError"
            Layout.fillWidth: true
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: update.error
            font.pixelSize: Theme.smallSize
            color: Theme.error
        }
        Button {
            objectName: "cancelDownloadButton"
            Layout.alignment: Qt.AlignRight
            visible: update.downloading
            text: "Bekor qilish"
            flat: true
            Accessible.name: text
            onClicked: update.cancel()
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            visible: !update.downloading
            spacing: Theme.unit

            Button {
                objectName: "laterButton"
                text: "Keyinroq"
                flat: true
                Accessible.name: text
                onClicked: Navigator.pop()
            }
            FilledButton {
                objectName: "updateButton"
                text: "Yangilash"
                iconName: "download"
                onClicked: update.start()
            }
        }
    }
}
