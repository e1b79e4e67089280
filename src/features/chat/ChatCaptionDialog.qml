import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// The picked picture and an optional caption: closes with the trimmed
// caption on "Yuborish", with nothing on "Bekor".
DialogFrame {
    id: dialog

    property string imageUrl
    property string caption

    objectName: "chatCaptionDialog"
    contentWidth: 45 * Theme.unit

    RoundedImage {
        objectName: "captionImage"
        Layout.fillWidth: true
        Layout.preferredHeight: 220
        radius: Theme.radius
        source: dialog.imageUrl
    }
    TextArea {
        objectName: "captionField"
        Layout.fillWidth: true
        Layout.maximumHeight: font.pixelSize * 3 * 1.6 + 2 * Theme.unit
        focus: true
        placeholderText: "Izoh (ixtiyoriy)..."
        text: dialog.caption
        wrapMode: TextEdit.Wrap
        Accessible.name: placeholderText
        onTextChanged: dialog.caption = text
        Component.onCompleted: forceActiveFocus()
    }

    confirmLabel: "Yuborish"
    confirmName: "sendCaptionButton"
    confirmIcon: "send"
    onConfirmed: Navigator.pop(dialog.caption.trim())
}
