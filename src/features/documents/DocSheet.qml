import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Documents
import Dorvexa.Ui

// One document's lines; a retail return can be deleted or moved to another
// sale from here. Closes with true after such a change.
BottomSheet {
    id: sheet

    property string kind
    property var doc
    readonly property alias sheetState: detail

    objectName: "docSheet"
    snapFractions: [0.4, 0.6, 0.92]
    snapIndex: 1
    title: ""

    DocSheetState {
        id: detail
        kind: sheet.kind
        doc: sheet.doc
        onDone: sheet.close(true)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.unit
        spacing: Theme.unit
        TextLabel {
            objectName: "docSheetTitle"
            Layout.fillWidth: true
            text: detail.title
            font.pixelSize: Theme.headingSize
            font.bold: true
            color: Theme.textOnSurface
            elide: Text.ElideRight
        }
        TextLabel {
            objectName: "docSheetNumber"
            text: detail.numberText
            color: Theme.muted
        }
        AppBarAction {
            objectName: "moveReturn"
            visible: detail.returnActions
            enabled: !detail.busy
            label: "Boshqa sotuvga biriktirish"
            iconName: "link"
            iconColor: enabled ? Theme.primary : Theme.disabled
            onClicked: detail.reassignReturn()
        }
        AppBarAction {
            objectName: "deleteReturn"
            visible: detail.returnActions
            enabled: !detail.busy
            label: "O'chirish"
            iconName: "delete"
            iconColor: enabled ? Theme.error : Theme.disabled
            onClicked: detail.deleteReturn()
        }
    }

    TextLabel {
        objectName: "docSheetDate"
        Layout.leftMargin: Theme.pagePadding
        visible: detail.dateText !== ""
        text: detail.dateText
        font.pixelSize: Theme.smallSize
        color: Theme.muted
    }

    Divider {
        Layout.topMargin: Theme.unit
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        // The spinner, a failed read with "Qayta urinish", or no lines.
        StateView {
            objectName: "docSheetState"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.pagePadding
            source: detail
            emptyText: "Mahsulotlar topilmadi"
        }
        ListView {
            id: lineList
            objectName: "docLines"
            anchors.fill: parent
            visible: !detail.loading && detail.error === "" && detail.lines.length > 0
            clip: true
            model: detail.lines
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: line
                required property var modelData
                required property int index
                width: lineList.width
                leftPadding: Theme.pagePadding
                rightPadding: Theme.pagePadding
                topPadding: Theme.unit
                bottomPadding: Theme.unit
                Accessible.name: modelData.name
                background: Rectangle {
                    color: "transparent"
                    Divider {
                        atFoot: true
                        visible: line.index < lineList.count - 1
                    }
                }
                contentItem: RowLayout {
                    spacing: 1.5 * Theme.unit
                    Rectangle {
                        implicitWidth: 3.5 * Theme.unit
                        implicitHeight: 3.5 * Theme.unit
                        radius: width / 2
                        color: Theme.placeholderSurface
                        TextLabel {
                            anchors.centerIn: parent
                            text: String(line.modelData.position)
                            font.pixelSize: Theme.tinySize + 1
                            color: Theme.muted
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.lineGap
                        TextLabel {
                            objectName: "lineName"
                            Layout.fillWidth: true
                            text: line.modelData.name
                            color: Theme.textOnSurface
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            objectName: "lineSubtitle"
                            Layout.fillWidth: true
                            text: line.modelData.subtitle
                            font.pixelSize: Theme.smallSize
                            color: Theme.muted
                        }
                    }
                    TextLabel {
                        objectName: "lineTotal"
                        visible: text !== ""
                        text: line.modelData.lineTotal
                        font.weight: Font.DemiBold
                        color: Theme.textOnSurface
                    }
                }
            }
        }
    }

    RowLayout {
        objectName: "docFooter"
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.pagePadding
        Layout.topMargin: Theme.unit
        visible: detail.priced
        TextLabel {
            Layout.fillWidth: true
            text: "Jami"
            font.pixelSize: Theme.subtitleSize
            font.bold: true
            color: Theme.textOnSurface
        }
        TextLabel {
            objectName: "docSheetTotal"
            text: detail.totalText
            font.pixelSize: Theme.subtitleSize
            font.bold: true
            color: Theme.textOnSurface
        }
    }
}
