import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Shifts

// The report of one shift: totals, takings by payment type and sales; prints
// the Z-report and, when closable, closes the selected point's open shift.
Page {
    id: page

    property string shiftId
    property var number: null
    property bool closable: false

    readonly property alias screenState: state_

    objectName: "shiftReportScreen"

    ShiftReportScreenState {
        id: state_
        shiftId: page.shiftId
        number: page.number
        closable: page.closable
        onClosed: Navigator.pop()
    }

    header: AppBar {
        title: state_.title
        backVisible: true

        ToolButton {
            objectName: "printButton"
            enabled: state_.canPrint
            Accessible.name: "Z-hisobotni chop etish"
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered
            ToolTip.delay: 600
            onClicked: state_.print()
            Icon {
                anchors.centerIn: parent
                name: "print"
                color: parent.enabled ? Theme.textOnSurface : Theme.disabled
            }
        }
        ToolButton {
            objectName: "refreshButton"
            enabled: !state_.loading
            Accessible.name: "Yangilash"
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered
            ToolTip.delay: 600
            onClicked: state_.reload()
            Icon {
                anchors.centerIn: parent
                name: "refresh"
                color: parent.enabled ? Theme.textOnSurface : Theme.disabled
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: state_.loading
        visible: running
    }

    EmptyState {
        objectName: "noShift"
        anchors.centerIn: parent
        visible: !state_.loading && state_.noShift
        iconName: "lock"
        title: "Ochiq smena yo'q"
    }

    ListView {
        id: list
        objectName: "reportList"
        anchors.fill: parent
        visible: !state_.loading && !state_.noShift
        clip: true
        model: state_.sales
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        header: ColumnLayout {
            width: list.width
            spacing: 1.5 * Theme.unit

            Pane {
                objectName: "errorCard"
                Layout.fillWidth: true
                Layout.leftMargin: Theme.pagePadding
                Layout.rightMargin: Theme.pagePadding
                Layout.topMargin: Theme.pagePadding
                visible: state_.error !== ""
                padding: 1.5 * Theme.unit
                background: Rectangle {
                    color: Theme.tint(Theme.error, 0.12)
                    radius: Theme.radius
                }
                TextLabel {
                    objectName: "errorText"
                    width: parent.width
                    text: state_.error
                    color: Theme.error
                    wrapMode: Text.Wrap
                }
            }
            ReportCard {
                objectName: "summaryCard"
                Layout.fillWidth: true
                Layout.leftMargin: Theme.pagePadding
                Layout.rightMargin: Theme.pagePadding
                Layout.topMargin: state_.error === "" ? Theme.pagePadding : 0
                model: state_.summary
            }
            ReportCard {
                objectName: "paymentCard"
                Layout.fillWidth: true
                Layout.leftMargin: Theme.pagePadding
                Layout.rightMargin: Theme.pagePadding
                visible: state_.payments.count > 0
                heading: "To'lov turlari bo'yicha"
                model: state_.payments
            }
            Pane {
                objectName: "salesCard"
                Layout.fillWidth: true
                Layout.leftMargin: Theme.pagePadding
                Layout.rightMargin: Theme.pagePadding
                Material.elevation: 1
                Material.background: Theme.surface
                padding: 2 * Theme.unit
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.unit
                    TextLabel {
                        objectName: "salesHeading"
                        Layout.fillWidth: true
                        text: state_.salesHeading
                        font.weight: Font.Bold
                    }
                    TextLabel {
                        objectName: "noSales"
                        Layout.fillWidth: true
                        visible: state_.sales.count === 0
                        text: "Hozircha chek yo'q"
                        color: Theme.muted
                    }
                }
            }
        }

        delegate: ItemDelegate {
            id: sale

            required property string number
            required property string title
            required property string subtitle

            objectName: "saleRow"
            width: list.width - 2 * Theme.pagePadding
            x: Theme.pagePadding
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            topPadding: Theme.unit / 2
            bottomPadding: Theme.unit / 2
            hoverEnabled: false
            Accessible.name: title + ", " + subtitle
            background: Rectangle {
                color: Theme.surface
            }
            contentItem: RowLayout {
                spacing: 2 * Theme.unit
                Rectangle {
                    implicitWidth: 4 * Theme.unit
                    implicitHeight: 4 * Theme.unit
                    radius: 2 * Theme.unit
                    color: Theme.tint(Theme.primary, 0.15)
                    TextLabel {
                        anchors.centerIn: parent
                        width: parent.width - Theme.unit / 2
                        horizontalAlignment: Text.AlignHCenter
                        text: sale.number
                        elide: Text.ElideRight
                        font.pixelSize: Theme.captionSize - 1
                        color: Theme.primaryStrong
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    TextLabel {
                        objectName: "saleTitle"
                        Layout.fillWidth: true
                        text: sale.title
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        objectName: "saleSubtitle"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: sale.subtitle
                        elide: Text.ElideRight
                        font.pixelSize: Theme.smallSize
                        color: Theme.muted
                    }
                }
            }
        }

        footer: Item {
            width: list.width
            height: Theme.pagePadding
        }
    }

    PullToRefresh {
        target: list
        onRefresh: if (!state_.loading) state_.reload()
    }

    footer: Pane {
        visible: state_.closable
        padding: Theme.pagePadding
        Material.background: Theme.background
        Button {
            objectName: "closeShiftButton"
            width: parent.width
            enabled: !state_.loading
            highlighted: true
            Material.accent: Material.Red
            Accessible.name: "Smenani yopish"
            onClicked: state_.close()
            contentItem: RowLayout {
                spacing: Theme.unit
                Item {
                    Layout.fillWidth: true
                }
                Icon {
                    name: "lock"
                    color: Theme.textOnPrimary
                }
                Label {
                    text: "Smenani yopish"
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.subtitleSize
                    font.weight: Font.Medium
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }
}
