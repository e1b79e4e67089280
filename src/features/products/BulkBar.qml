import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// The bulk actions over the selected products, four buttons of equal width.
ToolBar {
    id: bar

    signal group
    signal price
    signal minStock
    signal remove

    objectName: "bulkBar"
    Material.elevation: 4

    component BulkAction: ToolButton {
        id: action
        property string iconName
        property color tint: bar.Material.foreground
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 7 * Theme.unit
        Accessible.name: text
        font.capitalization: Font.MixedCase
        contentItem: ColumnLayout {
            spacing: Theme.lineGap
            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: action.iconName
                color: action.tint
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: action.text
                font.pixelSize: Theme.captionSize
                color: action.tint
            }
        }
    }

    // Filled in the error colour: the one action here that destroys.
    component DangerAction: FilledButton {
        id: danger
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.maximumWidth: bar.width / 4
        Layout.leftMargin: Theme.unit / 2
        Layout.rightMargin: Theme.unit / 2
        implicitHeight: 7 * Theme.unit
        topInset: Theme.unit / 2
        bottomInset: Theme.unit / 2
        topPadding: Theme.unit
        bottomPadding: Theme.unit
        danger: true
        // The icon over the label, as the bar's other actions.
        contentItem: ColumnLayout {
            spacing: Theme.lineGap
            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: danger.iconName
                color: danger.contentColor
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: danger.text
                font.pixelSize: Theme.captionSize
                font.weight: Font.Medium
                color: danger.contentColor
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        BulkAction {
            objectName: "bulkGroup"
            text: "Guruh"
            iconName: "folder"
            onClicked: bar.group()
        }
        BulkAction {
            objectName: "bulkPrice"
            text: "Narx"
            iconName: "sell"
            onClicked: bar.price()
        }
        BulkAction {
            objectName: "bulkMinStock"
            text: "Min qoldiq"
            iconName: "warning"
            onClicked: bar.minStock()
        }
        DangerAction {
            objectName: "bulkDelete"
            text: "O'chirish"
            iconName: "delete"
            onClicked: bar.remove()
        }
    }
}
