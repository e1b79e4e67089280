import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Asks for a new PIN twice; closes with the PIN, or with nothing on "Bekor",
// Escape or a tap outside.
DialogFrame {
    id: dialog

    property string error

    function ok() {
        const pin = pinField.text.trim();
        const repeat = repeatField.text.trim();
        if (pin.length < 4)
            error = "PIN kamida 4 raqam";
        else if (pin !== repeat)
            error = "PIN mos kelmadi";
        else
            Navigator.pop(pin);
    }

    objectName: "setPinDialog"
    title: "PIN kod o'rnatish"

    // Digits only, at most six, masked.
    component PinField: TextField {
        Layout.fillWidth: true
        echoMode: TextInput.Password
        passwordCharacter: "•"
        maximumLength: 6
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]{0,6}/
        }
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        selectByMouse: true
        // Named by the label above it; a screen reader reads the mask.
        Accessible.name: placeholderText
        SecretInput.enabled: true
        SecretInput.name: placeholderText
        onAccepted: dialog.ok()
    }

    // The label above stays while the field holds digits.
    TextLabel {
        text: pinField.placeholderText
        font.pixelSize: Theme.captionSize
        color: pinField.activeFocus ? Theme.primary : Theme.muted
    }
    PinField {
        id: pinField
        objectName: "pinField"
        focus: true
        placeholderText: "PIN (4-6 raqam)"
    }
    TextLabel {
        Layout.topMargin: Theme.unit
        text: repeatField.placeholderText
        font.pixelSize: Theme.captionSize
        color: repeatField.activeFocus ? Theme.primary : Theme.muted
    }
    PinField {
        id: repeatField
        objectName: "repeatField"
        placeholderText: "Takrorlang"
    }
    TextLabel {
        objectName: "pinError"
        Layout.fillWidth: true
        Layout.topMargin: Theme.unit
        visible: dialog.error !== ""
        text: dialog.error
        color: Theme.error
        wrapMode: Text.Wrap
    }

    confirmLabel: "Saqlash"
    confirmName: "saveButton"
    confirmFlat: true
    onConfirmed: dialog.ok()
}
