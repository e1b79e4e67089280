import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One sale of the drill-down: its number, net amount, a return mark, the
// debt chip or a green check, who and when, and what was sold.
ItemDelegate {
    id: row

    required property int index
    required property string saleId
    required property string numberText
    required property string netText
    required property bool returned
    required property bool debt
    required property string subtitle
    required property string itemsSummary
    property bool divider: false

    signal tapped

    objectName: "drillSale" + index
    hoverEnabled: true
    Accessible.name: numberText + " " + netText + (debt ? " Qarz" : "")
    leftPadding: Theme.pagePadding
    rightPadding: Theme.unit
    topPadding: Theme.unit
    bottomPadding: Theme.unit
    onClicked: tapped()

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Rectangle {
            implicitWidth: 5 * Theme.unit
            implicitHeight: 5 * Theme.unit
            radius: width / 2
            color: Theme.tint(Theme.indigo, 0.14)
            TextLabel {
                anchors.centerIn: parent
                width: parent.width - Theme.unit / 2
                horizontalAlignment: Text.AlignHCenter
                text: row.numberText
                color: Theme.indigo
                font.pixelSize: Theme.captionSize
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.unit
                TextLabel {
                    objectName: "drillNet"
                    Layout.fillWidth: true
                    text: row.netText
                    font.weight: Font.DemiBold
                    font.pixelSize: Theme.rowTitleSize
                    elide: Text.ElideRight
                }
                Icon {
                    objectName: "returnMark"
                    visible: row.returned
                    name: "assignment_return"
                    size: 18
                    color: Theme.warning
                }
                Rectangle {
                    objectName: "debtChip"
                    visible: row.debt
                    implicitWidth: debtLabel.implicitWidth + 2 * Theme.unit
                    implicitHeight: debtLabel.implicitHeight + Theme.unit / 2
                    radius: Theme.radius
                    color: Theme.tint(Theme.error, 0.12)
                    TextLabel {
                        id: debtLabel
                        anchors.centerIn: parent
                        text: "Qarz"
                        color: Theme.error
                        font.weight: Font.DemiBold
                        font.pixelSize: Theme.captionSize
                    }
                }
                Icon {
                    objectName: "paidMark"
                    visible: !row.debt
                    name: "check_circle"
                    size: 18
                    color: Theme.success
                }
            }
            TextLabel {
                objectName: "drillSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                color: Theme.muted
                font.pixelSize: Theme.smallSize
                elide: Text.ElideRight
            }
            TextLabel {
                objectName: "drillItems"
                Layout.fillWidth: true
                visible: row.itemsSummary !== ""
                text: row.itemsSummary
                color: Theme.muted
                font.pixelSize: Theme.captionSize
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Icon {
            name: "chevron_right"
            color: Theme.muted
        }
    }

    Divider {
        atFoot: true
        visible: row.divider
    }
}
