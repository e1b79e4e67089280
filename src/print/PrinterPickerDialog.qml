import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Print
import Dorvexa.Ui

// The printers of this computer; choosing one hands back its address and name.
Dialog {
    id: dialog

    signal chosen(string url, string name)

    objectName: "printerPicker"
    title: "Printer tanlash"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(50 * Theme.unit, Overlay.overlay ? Overlay.overlay.width - 4 * Theme.unit : 400)
    standardButtons: Dialog.Cancel
    onAboutToShow: printers.reload()

    PrinterListModel {
        id: printers
    }

    contentItem: ListView {
        objectName: "printerList"
        implicitHeight: Math.min(contentHeight, 40 * Theme.unit)
        clip: true
        model: printers

        delegate: ItemDelegate {
            required property int index
            required property string url
            required property string name

            objectName: "printer_" + index
            width: ListView.view.width
            text: name
            Accessible.name: name
            onClicked: {
                dialog.chosen(url, name);
                dialog.close();
            }
        }

        Label {
            anchors.centerIn: parent
            visible: printers.count === 0
            text: "Printerlar topilmadi"
            color: dialog.Material.hintTextColor
        }
    }
}
