import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Receiving
import Dorvexa.Ui

// The row that adds products: a search over the local catalogue at each
// keystroke, its results, and a new product named by the search text.
// Arrows move the selection, Enter adds it or opens the new product.
ColumnLayout {
    id: row

    required property ReceivingScreenState screenState

    function takeFocus() {
        searchField.forceActiveFocus();
    }

    spacing: Theme.unit

    TextField {
        id: searchField
        objectName: "receivingSearch"
        Layout.fillWidth: true
        placeholderText: "Mahsulot qo'shish: nom, shtrix-kod, artikul..."
        Accessible.name: "Mahsulot qo'shish"
        text: row.screenState.search
        leftPadding: 5 * Theme.unit
        selectByMouse: true
        onTextEdited: row.screenState.search = text
        Keys.onPressed: event => {
            event.accepted = row.screenState.searchKey(event.key);
        }

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 1.5 * Theme.unit
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            color: Theme.muted
        }
    }

    Rectangle {
        objectName: "receivingHits"
        Layout.fillWidth: true
        visible: hitList.count > 0
        implicitHeight: Math.min(280, hitList.contentHeight + 2)
        radius: Theme.radius
        color: "transparent"
        border.color: Theme.divider

        ListView {
            id: hitList
            anchors.fill: parent
            anchors.margins: Theme.hairline
            clip: true
            model: row.screenState.hits
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: hit

                required property int index
                required property string name
                required property string subtitle
                required property string imageUrl
                required property bool onDocument

                objectName: "receivingHit_" + index
                width: ListView.view.width
                topPadding: Theme.unit
                bottomPadding: Theme.unit
                leftPadding: 2 * Theme.unit
                rightPadding: 2 * Theme.unit
                hoverEnabled: !onDocument
                focusPolicy: Qt.NoFocus
                Accessible.name: name
                onClicked: if (!onDocument) row.screenState.addHit(index)

                background: Rectangle {
                    color: hit.index === row.screenState.selectedHit ? Theme.tint(Theme.primary, 0.16)
                                                                       : hit.hovered ? Theme.tint(Theme.primary, 0.06)
                                                                                     : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 2 * Theme.unit
                    SaleItemThumb {
                        imageUrl: hit.imageUrl === "" ? null : hit.imageUrl
                        size: 40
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
                            objectName: "hitSubtitle"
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
                        name: hit.onDocument ? "check_circle" : "add"
                        color: hit.onDocument ? Theme.success : Theme.primary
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
        objectName: "receivingCreate"
        Layout.fillWidth: true
        visible: row.screenState.createText !== ""
        topPadding: Theme.unit
        bottomPadding: Theme.unit
        leftPadding: 2 * Theme.unit
        rightPadding: 2 * Theme.unit
        focusPolicy: Qt.NoFocus
        Accessible.name: row.screenState.createText
        onClicked: row.screenState.createProduct()

        background: Rectangle {
            radius: Theme.radius
            color: row.screenState.selectedHit === hitList.count ? Theme.tint(Theme.primary, 0.16)
                 : parent.hovered ? Theme.tint(Theme.primary, 0.06) : "transparent"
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
                objectName: "receivingCreateText"
                Layout.fillWidth: true
                text: row.screenState.createText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
