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
                label: "Maosh ombori (davomat bo'yicha %)"
                model: dialog.warehouseChoices
                currentIndex: dialog.warehouseIndex
                onActivated: index => dialog.warehouseIndex = index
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
