import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One supplier order: its lines and total; an open order may be sent to the
// supplier or received into stock. Closes with "send", "receive" or nothing.
BottomSheet {
    id: sheet

    property string subtitle
    property var lines: []
    property string totalText
    property bool isOpen: false
    property string statusLabel
    property string statusTone

    readonly property color toneColor: statusTone === "success" ? Theme.success
                                     : statusTone === "muted" ? Theme.muted : Theme.warning

    objectName: "supplierOrderSheet"
    snapFractions: [0.75]

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.pagePadding
        spacing: Theme.lineGap
        TextLabel {
            objectName: "sheetSubtitle"
            Layout.fillWidth: true
            text: sheet.subtitle
            elide: Text.ElideRight
            color: Theme.muted
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Theme.hairline
        color: Theme.divider
    }

    ListView {
        id: lineList
        objectName: "sheetLines"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: sheet.lines
        ScrollBar.vertical: ScrollBar {}

        delegate: Pane {
            id: line
            required property var modelData
            objectName: "sheetLine_" + modelData.position
            width: lineList.width
            topPadding: Theme.unit
            bottomPadding: Theme.unit
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            background: Rectangle {
                color: "transparent"
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: Theme.hairline
                    color: Theme.divider
                }
            }
            contentItem: RowLayout {
                spacing: 2 * Theme.unit
                Rectangle {
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: width / 2
                    color: Theme.tint(Theme.primary, 0.15)
                    TextLabel {
                        anchors.centerIn: parent
                        text: line.modelData.position
                        font.pixelSize: Theme.captionSize
                        color: Theme.primary
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    TextLabel {
                        Layout.fillWidth: true
                        text: line.modelData.name
                        elide: Text.ElideRight
                        color: Theme.textOnSurface
                    }
                    TextLabel {
                        objectName: "lineSubtitle"
                        Layout.fillWidth: true
                        text: line.modelData.subtitle
                        font.pixelSize: Theme.captionSize
                        color: Theme.muted
                    }
                }
                TextLabel {
                    objectName: "lineTotal"
                    text: line.modelData.total
                    font.weight: Font.Medium
                    color: Theme.textOnSurface
                }
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Theme.hairline
        color: Theme.divider
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 2 * Theme.unit
        spacing: Theme.unit / 2

        TextLabel {
            objectName: "sheetTotal"
            Layout.fillWidth: true
            text: sheet.totalText
            font.pixelSize: Theme.subtitleSize
            font.bold: true
            color: Theme.textOnSurface
        }
        AppBarAction {
            objectName: "sendButton"
            visible: sheet.isOpen
            label: "Telegram orqali yuborish"
            iconName: "send"
            iconColor: Theme.info
            onClicked: sheet.close("send")
        }
        FilledButton {
            objectName: "receiveButton"
            visible: sheet.isOpen
            text: "Kirim qilish"
            iconName: "call_received"
            onClicked: sheet.close("receive")
        }
        Rectangle {
            objectName: "statusChip"
            visible: !sheet.isOpen
            implicitWidth: chipText.implicitWidth + 3 * Theme.unit
            implicitHeight: chipText.implicitHeight + Theme.unit * 1.5
            radius: height / 2
            color: Theme.tint(sheet.toneColor, 0.12)
            TextLabel {
                id: chipText
                anchors.centerIn: parent
                text: sheet.statusLabel
                color: sheet.toneColor
                font.weight: Font.Medium
            }
        }
    }
}
