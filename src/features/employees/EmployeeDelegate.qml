import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One user of the staff list: avatar with the online dot, role and
// presence lines, and the owner chip or the salary balance.
ItemDelegate {
    id: row

    required property int index
    required property string name
    required property string avatarUrl
    required property bool online
    required property string roleLine
    required property string seenLine
    required property string loginLine
    required property bool owner
    required property bool hasBalance
    required property string balance
    required property bool balancePositive

    objectName: "employeeRow"
    hoverEnabled: true
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    topPadding: 1.5 * Theme.unit
    bottomPadding: 1.5 * Theme.unit
    Accessible.name: name + ", " + roleLine + ", " + seenLine

    background: RowBackground {
        control: row
        divider: true
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: avatar.implicitWidth
            implicitHeight: avatar.implicitHeight
            Avatar {
                id: avatar
                source: row.avatarUrl
                name: row.name
            }
            Rectangle {
                objectName: "onlineDot"
                visible: row.online
                width: 13
                height: 13
                radius: width / 2
                anchors.right: avatar.right
                anchors.bottom: avatar.bottom
                color: Theme.accentGreen
                border.width: 2
                border.color: Theme.surface
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "employeeName"
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                font.pixelSize: Theme.subtitleSize
            }
            TextLabel {
                objectName: "employeeRole"
                Layout.fillWidth: true
                text: row.roleLine
                elide: Text.ElideRight
                font.pixelSize: Theme.smallSize
                color: Theme.muted
            }
            TextLabel {
                objectName: "employeeSeen"
                Layout.fillWidth: true
                text: row.seenLine
                elide: Text.ElideRight
                font.pixelSize: Theme.captionSize
                color: row.online ? Theme.success : Theme.muted
            }
            TextLabel {
                objectName: "employeeLogin"
                Layout.fillWidth: true
                text: row.loginLine
                elide: Text.ElideRight
                font.pixelSize: Theme.captionSize
                color: Theme.muted
            }
        }
        TextLabel {
            objectName: "ownerChip"
            visible: row.owner
            text: "Egasi"
            font.pixelSize: Theme.captionSize
            leftPadding: Theme.unit
            rightPadding: Theme.unit
            topPadding: Theme.lineGap
            bottomPadding: Theme.lineGap
            background: Rectangle {
                radius: Theme.radius
                color: Theme.tint(Theme.primary, 0.14)
            }
        }
        ColumnLayout {
            visible: !row.owner && row.hasBalance
            spacing: 0
            TextLabel {
                objectName: "employeeBalance"
                Layout.alignment: Qt.AlignRight
                text: row.balance
                font.weight: Font.Bold
                color: row.balancePositive ? Theme.success : Theme.muted
            }
            TextLabel {
                Layout.alignment: Qt.AlignRight
                text: "maosh qoldig'i"
                font.pixelSize: Theme.tinySize
                color: Theme.muted
            }
        }
        Icon {
            objectName: "employeeChevron"
            visible: !row.owner
            name: "chevron_right"
            color: Theme.muted
        }
    }
}
