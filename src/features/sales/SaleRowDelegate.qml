import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One sale of the history: number, net amount, paid or owed, who and when,
// and what was sold.
ItemDelegate {
    id: row

    required property int index
    required property string numberText
    required property string netText
    required property bool debt
    required property string sellerName
    required property string avatarUrl
    required property string subtitle
    required property string itemsSummary
    property bool divider: true

    signal tapped

    objectName: "saleRow" + index
    hoverEnabled: true
    Accessible.name: numberText + " " + netText
    leftPadding: Theme.pagePadding
    rightPadding: Theme.unit
    onClicked: tapped()

    contentItem: RowLayout {
        spacing: 2 * Theme.unit
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 5 * Theme.unit
            implicitHeight: 5 * Theme.unit
            radius: width / 2
            color: Theme.tint(Theme.primary, 0.14)
            Label {
                anchors.centerIn: parent
                width: parent.width - Theme.unit / 2
                horizontalAlignment: Text.AlignHCenter
                text: row.numberText
                color: Theme.primary
                font.pixelSize: Theme.captionSize
                font.weight: Font.DemiBold
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.unit / 4
            RowLayout {
                spacing: Theme.unit
                Label {
                    objectName: "saleNet"
                    text: row.netText
                    font.weight: Font.DemiBold
                    font.pixelSize: Theme.subtitleSize
                }
                Rectangle {
                    objectName: "debtBadge"
                    visible: row.debt
                    implicitWidth: debtText.implicitWidth + Theme.unit
                    implicitHeight: debtText.implicitHeight + Theme.unit / 4
                    radius: Theme.radiusSmall
                    color: Theme.error
                    Label {
                        id: debtText
                        anchors.centerIn: parent
                        text: "Qarz"
                        color: Theme.textOnPrimary
                        font.pixelSize: Theme.captionSize
                    }
                }
                Icon {
                    objectName: "paidMark"
                    visible: !row.debt
                    name: "check_circle"
                    size: 2 * Theme.unit
                    color: Theme.success
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.unit / 2
                Avatar {
                    visible: row.sellerName !== ""
                    size: 2.25 * Theme.unit
                    name: row.sellerName
                    source: row.avatarUrl
                }
                TextLabel {
                    objectName: "saleSubtitle"
                    Layout.fillWidth: true
                    text: row.subtitle
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                    elide: Text.ElideRight
                }
            }
            TextLabel {
                objectName: "saleItems"
                Layout.fillWidth: true
                visible: row.itemsSummary !== ""
                text: row.itemsSummary
                color: Theme.muted
                font.pixelSize: Theme.smallSize
                maximumLineCount: 2
                wrapMode: Text.Wrap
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
