import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Asks for the cash counted in the drawer; a navigator dialog route. Closes
// with the typed digits (possibly none) on "Yopish" or Enter, and with
// nothing otherwise.
DialogFrame {
    id: dialog

    property string expectedText
    property string cashText

    function confirm() {
        Navigator.pop(field.text);
    }

    objectName: "shiftCloseDialog"
    title: "Smenani yopish"

    TextLabel {
        objectName: "expectedCash"
        Layout.fillWidth: true
        text: dialog.expectedText
        wrapMode: Text.Wrap
        color: Theme.muted
    }
    FormField {
        id: field
        objectName: "cashField"
        Layout.fillWidth: true
        Layout.topMargin: 0.5 * Theme.unit
        focus: true
        label: "Haqiqiy kassadagi naqd"
        text: dialog.cashText
        onEdited: text => dialog.cashText = text
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]*/
        }
        inputMethodHints: Qt.ImhDigitsOnly
        onAccepted: dialog.confirm()
        Component.onCompleted: selectAll()
    }

    confirmLabel: "Yopish"
    confirmFlat: true
    onConfirmed: dialog.confirm()
}
