import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// Asks for the current and the new password; closes with both as typed, or
// with nothing on "Bekor", a tap outside or Escape.
DialogFrame {
    id: dialog

    property string currentPassword
    property string newPassword

    objectName: "passwordDialog"
    title: "Parolni o'zgartirish"

    function confirm() {
        Navigator.pop({ "current": dialog.currentPassword, "next": dialog.newPassword });
    }

    FormField {
        id: current
        objectName: "currentPassword"
        label: "Joriy parol"
        text: dialog.currentPassword
        onEdited: text => dialog.currentPassword = text
        kind: "password"
        focus: true
        onAccepted: next.forceActiveFocus()
    }
    FormField {
        id: next
        objectName: "newPassword"
        label: "Yangi parol (kamida 6 ta)"
        text: dialog.newPassword
        onEdited: text => dialog.newPassword = text
        kind: "password"
        onAccepted: dialog.confirm()
    }

    confirmLabel: "O'zgartirish"
    onConfirmed: dialog.confirm()
}
