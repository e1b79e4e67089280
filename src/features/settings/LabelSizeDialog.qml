import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// The label's width and height in millimetres; closes with both texts as
// typed ({width, height}) on "Saqlash", with nothing otherwise. The page
// reads them.
DialogFrame {
    id: dialog

    property string widthText
    property string heightText

    function save() {
        Navigator.pop({width: widthField.text, height: heightField.text});
    }

    objectName: "labelSizeDialog"
    title: "Yorliq o'lchami (mm)"

    RowLayout {
        Layout.fillWidth: true
        spacing: 2 * Theme.unit

        FormField {
            id: widthField
            objectName: "widthField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            focus: true
            label: "Eni"
            text: dialog.widthText
            onEdited: text => dialog.widthText = text
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onAccepted: dialog.save()
        }
        TextLabel {
            Layout.alignment: Qt.AlignBottom
            Layout.bottomMargin: Theme.unit
            text: "x"
        }
        FormField {
            id: heightField
            objectName: "heightField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "Bo'yi"
            text: dialog.heightText
            onEdited: text => dialog.heightText = text
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onAccepted: dialog.save()
        }
    }

    confirmLabel: "Saqlash"
    confirmName: "saveButton"
    confirmFlat: true
    onConfirmed: dialog.save()
}
