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

        AppBarAction {
            objectName: "printButton"
            enabled: state_.canPrint
            label: "Z-hisobotni chop etish"
            iconName: "print"
            onClicked: state_.print()
        }
        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    // The report has no empty answer: no shift is said below.
    StateView {
        objectName: "reportState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        empty: false
    }

    EmptyState {
        objectName: "noShift"
        anchors.centerIn: parent
        visible: !state_.loading && state_.noShift
        iconName: "lock"
        title: "Ochiq smena yo'q"
    }

    Flickable {
        id: list
        objectName: "reportList"
        anchors.fill: parent
        visible: state_.status === "ready" && !state_.noShift
        clip: true
        contentHeight: column.implicitHeight + 2 * Theme.pagePadding
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.pagePadding
            y: Theme.pagePadding
            width: list.width - 2 * Theme.pagePadding
            spacing: 1.5 * Theme.unit

            ReportCard {
                objectName: "summaryCard"
                Layout.fillWidth: true
                model: state_.summary
            }
            ReportCard {
                objectName: "paymentCard"
                Layout.fillWidth: true
                visible: state_.payments.count > 0
                heading: "To'lov turlari bo'yicha"
                model: state_.payments
            }
            Card {
                objectName: "salesCard"
                Layout.fillWidth: true
                padding: 2 * Theme.unit
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    TextLabel {
                        objectName: "salesHeading"
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.unit
                        text: state_.salesHeading
                        font.weight: Font.Bold
                    }
                    TextLabel {
                        objectName: "noSales"
                        Layout.fillWidth: true
                        visible: state_.sales.count === 0 && !state_.salesFailed
                        text: "Hozircha chek yo'q"
                        color: Theme.muted
                    }
                    StateView {
                        objectName: "salesState"
                        Layout.fillWidth: true
                        error: state_.salesFailed ? "Ma'lumotni yuklab bo'lmadi" : ""
                        onRetry: state_.reload()
                    }
                    Repeater {
                        model: state_.sales
                        delegate: RowLayout {
                            id: sale

                            required property string number
                            required property string title
                            required property string subtitle

                            objectName: "saleRow"
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.unit / 2
                            Layout.bottomMargin: Theme.unit / 2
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
                                    color: Theme.dark ? Theme.primarySoft : Theme.primaryStrong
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
                }
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: if (!state_.loading) state_.reload()
    }

    footer: Pane {
        visible: state_.closable
        padding: Theme.pagePadding
        background: Rectangle {
            color: Theme.background
        }
        FilledButton {
            id: closeButton
            objectName: "closeShiftButton"
            width: parent.width
            implicitHeight: 6 * Theme.unit
            topInset: 0
            bottomInset: 0
            danger: true
            enabled: !state_.loading && !state_.noShift
            text: "Smenani yopish"
            iconName: "lock"
            iconSize: 24
            font.pixelSize: Theme.subtitleSize
            onClicked: state_.close()
        }
    }
}
