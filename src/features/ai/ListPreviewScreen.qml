import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ai
import Dorvexa.Core
import Dorvexa.Ui

// The rows read from a supplier's list: tick, correct and create them.
// Closes with the number of products created; back gives nothing.
Page {
    id: page

    // The rows: {name, priceText, quantityText} each.
    property var rows: []

    objectName: "listPreviewScreen"

    header: AppBar {
        title: state_.title
        backVisible: true
    }

    ListPreviewScreenState {
        id: state_

        source: page.rows
        onFinished: created => Navigator.pop(created)
    }

    ListView {
        id: list

        objectName: "previewList"
        anchors.fill: parent
        clip: true
        model: state_.rows
        boundsBehavior: Flickable.StopAtBounds
        // Room under the last row for the floating button.
        footer: Item {
            width: list.width
            height: 11.25 * Theme.unit
        }
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property string name
            required property string priceText
            required property string quantityText
            required property bool selected

            objectName: "previewRow_" + index
            width: ListView.view.width
            implicitHeight: line.implicitHeight + 2 * Theme.unit

            RowLayout {
                id: line

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Theme.unit
                anchors.rightMargin: 2 * Theme.unit
                spacing: Theme.unit
                enabled: !state_.saving

                CheckBox {
                    objectName: "rowCheck"
                    checked: row.selected
                    Accessible.name: row.name !== "" ? row.name : "Tanlash"
                    onToggled: state_.setSelected(row.index, checked)
                }
                FormField {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 5
                    Layout.minimumWidth: 10 * Theme.unit
                    label: "Nomi"
                    text: row.name
                    onEdited: text => state_.setName(row.index, text)
                }
                FormField {
                    objectName: "priceField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    Layout.minimumWidth: 8 * Theme.unit
                    label: "Narx"
                    kind: "number"
                    validator: null
                    text: row.priceText
                    onEdited: text => state_.setPriceText(row.index, text)
                }
                FormField {
                    objectName: "quantityField"
                    Layout.fillWidth: false
                    Layout.preferredWidth: 7.5 * Theme.unit
                    label: "Soni"
                    kind: "number"
                    validator: null
                    text: row.quantityText
                    onEdited: text => state_.setQuantityText(row.index, text)
                }
            }
            Divider {
                atFoot: true
            }
        }
    }

    FloatingButton {
        objectName: "createButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2 * Theme.unit
        text: "Yaratish"
        iconName: "check"
        busy: state_.saving
        onClicked: state_.save()
    }
}
