import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core

// Asks for one value; a navigator dialog route. Closes with the text
// (`kind: "text"`) or the number (`kind: "number"`, "," read as ".") when
// the confirming button or Enter is pressed with an acceptable value, and
// with nothing on cancel, Escape or a tap outside.
DialogFrame {
    id: dialog

    property string label
    property string text
    property string placeholderText
    property string helperText
    property string kind: "text"
    // Checks the typed text; the confirming button waits for an acceptable one.
    property var validator: null
    property bool allowEmpty: false
    property string confirmText: "Saqlash"
    property string cancelText: "Bekor"

    readonly property var value: kind === "number" ? Number(field.text.trim().replace(",", ".")) : field.text
    readonly property bool valid: field.acceptableInput && (kind === "number" ? field.text.trim() !== "" && isFinite(value)
                                                                              : allowEmpty || field.text.trim() !== "")

    function confirm() {
        if (valid)
            Navigator.pop(value);
    }

    objectName: "inputDialog"

    FormField {
        id: field
        objectName: "inputField"
        Layout.fillWidth: true
        focus: true
        label: dialog.label
        text: dialog.text
        onEdited: text => dialog.text = text
        placeholderText: dialog.placeholderText
        helperText: dialog.helperText
        kind: dialog.kind
        onAccepted: dialog.confirm()
        Component.onCompleted: selectAll()
    }

    Binding {
        target: field
        property: "validator"
        value: dialog.validator
        when: dialog.validator !== null
    }

    confirmLabel: confirmText
    confirmFlat: true
    confirmEnabled: valid
    cancelLabel: cancelText
    onConfirmed: dialog.confirm()
}
