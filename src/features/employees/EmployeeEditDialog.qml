import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Changes a user's name, position, salary percentage, salary warehouse, role
// and password; closes with what was typed and chosen, or with nothing.
DialogFrame {
    id: dialog

    property string name
    property string position
    property string percent
    property string password
    property var roleChoices: []
    property int roleIndex: -1
    property var warehouseChoices: []
    // Why the warehouses are missing; the choice gives way to it, with
    // "Qayta urinish", which asks `screen` (the page's state) to read them
    // again. The choice follows what it reads while the dialog is open.
    property string warehouseError
    property QtObject screen: null
    // The user's stored salary warehouse (null: none), chosen once it is read.
    property var warehouseId: null
    property int warehouseIndex: -1
    // Why the last password was refused; the dialog opens again with it.
    property string passwordError

    objectName: "employeeEditDialog"
    title: "Xodim"

    function confirm() {
        Navigator.pop({
            "name": dialog.name,
            "position": dialog.position,
            "percent": dialog.percent,
            "password": dialog.password,
            "roleIndex": dialog.roleIndex,
            "warehouseIndex": dialog.warehouseIndex
        });
    }

    Connections {
        target: dialog.screen
        function onWarehousesChanged() {
            dialog.warehouseChoices = dialog.screen.warehouseChoices;
            dialog.warehouseError = dialog.screen.warehouseError;
            // Nothing could be chosen while the list was missing.
            if (dialog.warehouseIndex < 0)
                dialog.warehouseIndex = dialog.screen.warehouseChoiceOf(dialog.warehouseId);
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
                label: "Ism"
                text: dialog.name
                onEdited: text => dialog.name = text
                focus: true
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
            FormField {
                objectName: "passwordField"
                label: "Yangi parol (ixtiyoriy)"
                kind: "password"
                text: dialog.password
                errorText: dialog.passwordError
                onEdited: text => {
                    dialog.password = text;
                    dialog.passwordError = "";
                }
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

    confirmLabel: "Saqlash"
    onConfirmed: dialog.confirm()
}
