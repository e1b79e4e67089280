import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// Picks the supplier among the counterparties, or makes a new one; closes
// with the chosen one.
BottomSheet {
    id: sheet

    objectName: "supplierSheet"
    title: "Yetkazib beruvchi"
    snapFractions: [0.7]

    SupplierSheetState {
        id: suppliers
        onChosen: result => sheet.close(result)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        spacing: Theme.unit

        TextField {
            id: search
            objectName: "supplierSearch"
            Layout.fillWidth: true
            focus: true
            placeholderText: "Yetkazib beruvchi qidirish..."
            leftPadding: 5 * Theme.unit
            selectByMouse: true
            Accessible.name: placeholderText
            onTextChanged: suppliers.query = text
            Component.onCompleted: forceActiveFocus()
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down) {
                    suppliers.move(1);
                    event.accepted = true;
                } else if (event.key === Qt.Key_Up) {
                    suppliers.move(-1);
                    event.accepted = true;
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    event.accepted = suppliers.enter();
                }
            }

            Icon {
                anchors.left: parent.left
                anchors.leftMargin: Theme.unit
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: Theme.muted
            }
        }

        Button {
            objectName: "newSupplier"
            highlighted: true
            text: "Yangi"
            Accessible.name: text
            onClicked: suppliers.create()
            contentItem: Row {
                spacing: Theme.unit / 2
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "add"
                    size: 18
                    color: Theme.textOnPrimary
                }
                TextLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Yangi"
                    color: Theme.textOnPrimary
                    font.weight: Font.Medium
                }
            }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        BusyIndicator {
            anchors.centerIn: parent
            visible: suppliers.loading
            running: visible
        }

        TextLabel {
            objectName: "supplierNotFound"
            anchors.centerIn: parent
            visible: !suppliers.loading && suppliers.rows.count === 0
            text: "Topilmadi"
            color: Theme.muted
        }

        PickerList {
            objectName: "supplierList"
            anchors.fill: parent
            visible: !suppliers.loading && suppliers.rows.count > 0
            sheetState: suppliers

            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name
                required property string phone
                required property bool hasPhone

                width: ListView.view.width
                height: suppliers.rowHeight
                Accessible.name: name
                onClicked: suppliers.choose(index)
                background: Rectangle {
                    color: Theme.primary
                    opacity: row.index === suppliers.highlight ? 0.4 : (row.hovered ? 0.08 : 0)
                }
                contentItem: RowLayout {
                    spacing: 2 * Theme.unit
                    Avatar {
                        size: 5 * Theme.unit
                        name: row.name
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        TextLabel {
                            Layout.fillWidth: true
                            text: row.name
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            Layout.fillWidth: true
                            visible: row.hasPhone && row.phone !== ""
                            text: row.phone
                            color: Theme.muted
                            font.pixelSize: Theme.captionSize
                        }
                    }
                }
            }
        }
    }
}
