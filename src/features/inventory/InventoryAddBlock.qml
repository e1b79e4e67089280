import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Inventory
import Dorvexa.Ui

// Adding products to the count: a search over the local catalogue with its
// hits, the scanner, and a new product named by the search text.
ColumnLayout {
    id: block

    required property InventoryScreenState screenState

    spacing: Theme.unit

    TextField {
        id: searchField
        objectName: "inventorySearch"
        Layout.fillWidth: true
        placeholderText: "Mahsulot qo'shish: nom, shtrix-kod, artikul..."
        Accessible.name: "Mahsulot qo'shish"
        text: block.screenState.search
        leftPadding: 5 * Theme.unit
        rightPadding: 6 * Theme.unit
        selectByMouse: true
        onTextEdited: block.screenState.search = text

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 1.5 * Theme.unit
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            color: Theme.muted
        }
        AppBarAction {
            objectName: "inventoryScan"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "Skaner"
            iconName: "qr_code_scanner"
            focusPolicy: Qt.NoFocus
            onClicked: block.screenState.scan()
        }
    }

    Rectangle {
        objectName: "inventoryHits"
        Layout.fillWidth: true
        visible: hitList.count > 0
        implicitHeight: Math.min(35 * Theme.unit, hitList.contentHeight + 2)
        radius: Theme.radius
        color: "transparent"
        border.color: Theme.divider

        ListView {
            id: hitList
            anchors.fill: parent
            anchors.margins: Theme.hairline
            clip: true
            model: block.screenState.hits
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: hit

                required property int index
                required property string name
                required property string subtitle
                required property bool counted

                objectName: "inventoryHit_" + index
                width: ListView.view.width
                topPadding: Theme.unit
                bottomPadding: Theme.unit
                leftPadding: 2 * Theme.unit
                rightPadding: 2 * Theme.unit
                hoverEnabled: !counted
                Accessible.name: name
                onClicked: if (!counted) block.screenState.addHit(index)

                contentItem: RowLayout {
                    spacing: 2 * Theme.unit
                    Icon {
                        name: "inventory_2"
                        size: 20
                        color: Theme.muted
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        TextLabel {
                            Layout.fillWidth: true
                            text: hit.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        TextLabel {
                            Layout.fillWidth: true
                            text: hit.subtitle
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: Theme.captionSize
                            color: Theme.muted
                        }
                    }
                    Icon {
                        objectName: "hitMark"
                        name: hit.counted ? "check_circle" : "add"
                        color: hit.counted ? Theme.success : Theme.primary
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: hit.index < hitList.count - 1
                    height: 1
                    color: Theme.divider
                }
            }
        }
    }

    ItemDelegate {
        objectName: "inventoryCreate"
        Layout.fillWidth: true
        visible: block.screenState.createText !== ""
        topPadding: Theme.unit
        bottomPadding: Theme.unit
        leftPadding: 2 * Theme.unit
        rightPadding: 2 * Theme.unit
        Accessible.name: block.screenState.createText
        onClicked: block.screenState.createProduct()

        background: Rectangle {
            radius: Theme.radius
            color: parent.hovered ? Theme.tint(Theme.primary, 0.06) : "transparent"
            border.color: Theme.tint(Theme.primary, 0.5)
        }
        contentItem: RowLayout {
            spacing: 2 * Theme.unit
            Icon {
                name: "add_circle_outline"
                size: 20
                color: Theme.primary
            }
            TextLabel {
                objectName: "inventoryCreateText"
                Layout.fillWidth: true
                text: block.screenState.createText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
