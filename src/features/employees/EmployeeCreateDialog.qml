import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A new user of the organisation; closes with what was typed and chosen, or
// with nothing. The screen checks the required fields.
DialogFrame {
    id: dialog

    property string name
    property string email
    property string password
    property string position
    property string percent
    property var roleChoices: []
    property int roleIndex: -1
    property var warehouseChoices: []
    // Why the warehouses are missing; the choice gives way to it, with
    // "Qayta urinish", which asks `screen` (the page's state) to read them
    // again. The choice follows what it reads while the dialog is open.
    property string warehouseError
    property QtObject screen: null
    property int warehouseIndex: 0
    // Why the last try was refused; the dialog opens again with it.
    property string message

    objectName: "employeeCreateDialog"
    title: "Yangi xodim"

    function confirm() {
        Navigator.pop({
            "name": dialog.name,
            "email": dialog.email,
            "password": dialog.password,
            "position": dialog.position,
            "percent": dialog.percent,
            "roleIndex": dialog.roleIndex,
            "warehouseIndex": dialog.warehouseIndex
        });
    }

    TextLabel {
        objectName: "dialogMessage"
        Layout.fillWidth: true
        visible: dialog.message !== ""
        text: dialog.message
        color: Theme.error
        wrapMode: Text.Wrap
    }

    Connections {
        target: dialog.screen
        function onWarehousesChanged() {
            dialog.warehouseChoices = dialog.screen.warehouseChoices;
            dialog.warehouseError = dialog.screen.warehouseError;
        }
    }

    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(fields.implicitHeight, 60 * Theme.unit)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: fields
            width: parent.width
            spacing: Theme.unit

            FormField {
                objectName: "nameField"
                label: "Ism *"
                text: dialog.name
                onEdited: text => dialog.name = text
                focus: true
            }
            FormField {
                objectName: "emailField"
                label: "Email *"
                text: dialog.email
                inputMethodHints: Qt.ImhEmailCharactersOnly
                onEdited: text => dialog.email = text
            }
            FormField {
                objectName: "passwordField"
                label: "Parol * (kamida 6)"
                kind: "password"
                text: dialog.password
                onEdited: text => dialog.password = text
            }
            FormField {
                objectName: "positionField"
                label: "Lavozim"
                text: dialog.position
                onEdited: text => dialog.position = text
            }
            FormField {
                objectName: "percentField"
                label: "Maosh foizi (%)"
                kind: "number"
                text: dialog.percent
                onEdited: text => dialog.percent = text
            }
            ChoiceField {
                objectName: "warehouseChoice"
                visible: dialog.warehouseError === ""
                label: "Maosh ombori (davomat bo'yicha %)"
                model: dialog.warehouseChoices
                currentIndex: dialog.warehouseIndex
                onActivated: index => dialog.warehouseIndex = index
            }
            StateView {
                objectName: "warehouseFailed"
                Layout.fillWidth: true
                error: dialog.warehouseError
                loading: dialog.warehouseError !== "" && dialog.screen !== null && dialog.screen.readingWarehouses
                onRetry: if (dialog.screen) dialog.screen.retryWarehouses()
            }
            ChoiceField {
                objectName: "roleChoice"
                label: "Rol"
                model: dialog.roleChoices
                currentIndex: dialog.roleIndex
                onActivated: index => dialog.roleIndex = index
            }
        }
    }

    confirmLabel: "Qo'shish"
    onConfirmed: dialog.confirm()
}
