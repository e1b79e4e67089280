import QtQuick
import QtQuick.Controls
import Dorvexa.Core

// A phone number field that keeps Uzbek numbers as "+998 90 123 45 67".
// It starts with `initialNumber` formatted, or with "+998 ".
TextField {
    id: field

    property string initialNumber

    placeholderText: "+998 90 123 45 67"
    inputMethodHints: Qt.ImhDialableCharactersOnly
    selectByMouse: true
    Accessible.name: "Telefon raqam"

    UzPhoneController {
        id: phone
        target: field
    }

    Component.onCompleted: phone.start(initialNumber)
}
