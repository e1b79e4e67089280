import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Receiving
import Dorvexa.Ui

// A receiving made from photos of a supplier's invoice: the AI's reading,
// its error with a retry, or the draft to check, match and create. Closes
// with true once the receiving was created; leaving drops the draft.
Page {
    id: page

    property var imagePaths: []
    readonly property alias screenState: state_

    objectName: "scanReceivingScreen"

    ScanReceivingScreenState {
        id: state_
        imagePaths: page.imagePaths
        onFinished: created => Navigator.pop(created)
    }

    header: AppBar {
        title: "Nakladnoy → Kirim"
        backVisible: true
    }

    ColumnLayout {
        objectName: "scanLoading"
        anchors.centerIn: parent
        visible: state_.loading
        spacing: 2 * Theme.unit
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 44
            implicitHeight: 44
            running: parent.visible
        }
        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: "AI hujjatni o'qiyapti..."
            color: Theme.muted
        }
        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: "yetkazuvchi, mahsulotlar, narxlar aniqlanmoqda"
            font.pixelSize: Theme.captionSize
            color: Theme.disabled
        }
    }

    ColumnLayout {
        objectName: "scanError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 50 * Theme.unit)
        visible: !state_.loading && state_.error !== ""
        spacing: 2 * Theme.unit
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "error_outline"
            size: 48
            color: Theme.warning
        }
        TextLabel {
            objectName: "scanErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: state_.error
        }
        FilledButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Qayta urinish"
            iconName: "refresh"
            onClicked: state_.retry()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !state_.loading && state_.error === ""
        spacing: 0

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                x: Theme.pagePadding
                width: scroll.availableWidth - 2 * Theme.pagePadding
                spacing: 1.5 * Theme.unit

                Item {
                    Layout.preferredHeight: Theme.unit / 2
                }

                Rectangle {
                    objectName: "statsBanner"
                    readonly property color tone: state_.allMatched ? Theme.success : Theme.warning
                    Layout.fillWidth: true
                    implicitHeight: banner.implicitHeight + 3 * Theme.unit
                    radius: 10
                    color: Theme.tint(tone, 0.12)
                    border.color: tone
                    RowLayout {
                        id: banner
                        anchors.fill: parent
                        anchors.margins: 1.5 * Theme.unit
                        spacing: Theme.unit
                        Icon {
                            name: state_.allMatched ? "check_circle" : "info"
                            size: 20
                            color: parent.parent.tone
                        }
                        TextLabel {
                            objectName: "bannerText"
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            text: state_.bannerText
                            font.pixelSize: Theme.smallSize
                        }
                    }
                }

                ScanHeaderCard {
                    Layout.fillWidth: true
                    screenState: state_
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.unit
                    TextLabel {
                        objectName: "linesHeading"
                        Layout.fillWidth: true
                        text: state_.linesHeading
                        font.pixelSize: Theme.subtitleSize
                        font.bold: true
                    }
                    IconLabelButton {
                        objectName: "addLineButton"
                        flat: true
                        outlined: true
                        text: "Qo'shish"
                        iconName: "add"
                        onClicked: state_.addManualLine()
                    }
                }

                Repeater {
                    model: state_.lines
                    delegate: ScanLineCard {
                        Layout.fillWidth: true
                        onQtyEdited: text => state_.editQty(index, text)
                        onPriceEdited: text => state_.editPrice(index, text)
                        onRemoveClicked: state_.removeLine(index)
                        onResolveClicked: state_.resolveLine(index)
                    }
                }

                Item {
                    Layout.preferredHeight: Theme.unit
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }

        Pane {
            objectName: "scanBottomBar"
            Layout.fillWidth: true
            padding: Theme.unit
            leftPadding: Theme.pagePadding
            rightPadding: Theme.pagePadding
            Material.background: Theme.barSurface

            RowLayout {
                anchors.fill: parent
                spacing: 2 * Theme.unit

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    TextLabel {
                        text: state_.totalLabel
                        font.pixelSize: Theme.captionSize
                        color: Theme.muted
                    }
                    TextLabel {
                        objectName: "grandTotal"
                        Layout.fillWidth: true
                        text: state_.grandTotalText
                        font.pixelSize: Theme.headingSize
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }
                FilledButton {
                    objectName: "createButton"
                    text: "Kirim yaratish"
                    iconName: "save"
                    busy: state_.saving
                    onClicked: state_.save()
                }
            }
        }
    }
}
