import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// One barcode, from a scanner that types it and ends with Enter or typed by
// hand; the page closes once with the trimmed code.
Page {
    id: page

    // Enter and "Qidirish" may both fire for one code.
    property bool returned: false
    property string typed

    function submit(text) {
        const code = text.trim();
        if (code === "" || returned)
            return;
        returned = true;
        Navigator.pop(code);
    }

    objectName: "scannerScreen"

    header: AppBar {
        title: "Shtrix-kod skaneri"
        backVisible: true
    }

    // A scanner's first characters must not arrive before the field has the focus.
    Component.onCompleted: Qt.callLater(() => code.forceActiveFocus())

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(52.5 * Theme.unit, page.width) - 6 * Theme.unit
        spacing: 0

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "qr_code_scanner"
            size: 9 * Theme.unit
            color: Theme.muted
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 2 * Theme.unit
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Shtrix-kod skaneri bilan skanerlang — kod avtomatik kiritiladi.\nYoki kodni qo'lda kiriting."
        }
        FormField {
            id: code
            objectName: "scanCode"
            Layout.fillWidth: true
            Layout.topMargin: 2.5 * Theme.unit
            label: "Shtrix-kod"
            text: page.typed
            onEdited: text => page.typed = text
            iconName: "qr_code"
            focus: true
            onAccepted: page.submit(page.typed)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 2 * Theme.unit
            spacing: 1.5 * Theme.unit
            IconLabelButton {
                objectName: "scanCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Bekor"
                outlined: true
                // A click leaves the focus in the field, where the scanner types.
                focusPolicy: Qt.TabFocus
                onClicked: Navigator.pop()
            }
            FilledButton {
                objectName: "scanSubmit"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Qidirish"
                focusPolicy: Qt.TabFocus
                onClicked: page.submit(page.typed)
            }
        }
    }
}
