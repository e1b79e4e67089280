import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// The document's number ("Raqam"): typed as a whole number; `note` says
// why an empty field proposes none.
FormField {
    property string note

    objectName: "numberField"
    Layout.fillWidth: true
    label: "Raqam"
    kind: "number"
    errorText: note
}
