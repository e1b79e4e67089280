import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// The row that adds products to a goods document: a search over the local
// catalogue at each keystroke, its hits (a tick on those already on the
// document), and a new product named by the search text. With `scannable`
// a scanner button sits in the field. The hits' rows have name, subtitle,
// imageUrl and onDocument.
ColumnLayout {
    id: row

    // objectNames: <prefix>Search, <prefix>Hits, <prefix>Hit_<n>, <prefix>Create...
    property string namePrefix: "document"
    property string text
    property var hits
    property int selectedHit: -1
    property string createText
    property bool scannable: false
    property real hitsHeight: 280
    // The field's keys: true when the key was taken.
    property var takesKey: key => false

    signal edited(string text)
    signal hitClicked(int index)
    signal createClicked
    signal scanClicked

    function takeFocus() {
        searchField.forceActiveFocus();
    }

    spacing: Theme.unit

    TextField {
        id: searchField
        objectName: row.namePrefix + "Search"
        Layout.fillWidth: true
        placeholderText: "Mahsulot qo'shish: nom, shtrix-kod, artikul..."
        Accessible.name: "Mahsulot qo'shish"
        text: row.text
        leftPadding: 5 * Theme.unit
        rightPadding: row.scannable ? 6 * Theme.unit : leftPadding / 2
        selectByMouse: true
        onTextEdited: row.edited(text)
        Keys.onPressed: event => {
            event.accepted = row.takesKey(event.key);
        }

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 1.5 * Theme.unit
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            color: Theme.muted
        }
        AppBarAction {
            objectName: row.namePrefix + "Scan"
            visible: row.scannable
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "Skaner"
            iconName: "qr_code_scanner"
            focusPolicy: Qt.NoFocus
            onClicked: row.scanClicked()
        }
    }

    Rectangle {
        objectName: row.namePrefix + "Hits"
        Layout.fillWidth: true
        visible: hitList.count > 0
        implicitHeight: Math.min(row.hitsHeight, hitList.contentHeight + 2)
        radius: Theme.radius
        color: "transparent"
        border.color: Theme.divider

        ListView {
            id: hitList
            anchors.fill: parent
            anchors.margins: Theme.hairline
            clip: true
            model: row.hits
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: hit

                required property int index
                required property string name
                required property string subtitle
                required property string imageUrl
                required property bool onDocument

                objectName: row.namePrefix + "Hit_" + index
                width: ListView.view.width
                topPadding: Theme.unit
                bottomPadding: Theme.unit
                leftPadding: 2 * Theme.unit
                rightPadding: 2 * Theme.unit
                hoverEnabled: !onDocument
                focusPolicy: Qt.NoFocus
                Accessible.name: name
                onClicked: if (!onDocument) row.hitClicked(index)

                background: Rectangle {
                    color: hit.index === row.selectedHit ? Theme.tint(Theme.primaryContainer, 0.4)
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
        objectName: row.namePrefix + "Create"
        Layout.fillWidth: true
        visible: row.createText !== ""
        topPadding: Theme.unit
        bottomPadding: Theme.unit
        leftPadding: 2 * Theme.unit
        rightPadding: 2 * Theme.unit
        focusPolicy: Qt.NoFocus
        Accessible.name: row.createText
        onClicked: row.createClicked()

        background: Rectangle {
            radius: Theme.radius
            color: row.selectedHit === hitList.count ? Theme.tint(Theme.primaryContainer, 0.4)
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
                objectName: row.namePrefix + "CreateText"
                Layout.fillWidth: true
                text: row.createText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
