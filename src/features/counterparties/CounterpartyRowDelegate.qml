import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One counterparty of the tab: initial, name, phone, and the balance with
// who owes whom.
ItemDelegate {
    id: row

    required property int index
    required property string name
    required property string phone
    required property string initial
    required property string amountText
    required property int sign
    required property string balanceLabel

    readonly property color tone: sign > 0 ? Theme.error : sign < 0 ? Theme.warning : Theme.muted

    objectName: "counterpartyRow" + index
    Accessible.name: name

    background: Item {
        Rectangle {
            anchors.fill: parent
            color: Theme.primary
            opacity: row.hovered ? 0.08 : 0
        }
        Divider {
            atFoot: true
        }
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Rectangle {
            implicitWidth: 5 * Theme.unit
            implicitHeight: 5 * Theme.unit
            radius: width / 2
            color: Theme.tint(Theme.primary, Theme.dark ? 0.28 : 0.18)
            TextLabel {
                anchors.centerIn: parent
                text: row.initial
                color: Theme.primary
                font.weight: Font.Medium
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
            }
            TextLabel {
                Layout.fillWidth: true
                visible: row.phone !== ""
                text: row.phone
                color: Theme.muted
                font.pixelSize: Theme.captionSize
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            spacing: 0
            TextLabel {
                objectName: "balanceAmount"
                Layout.alignment: Qt.AlignRight
                text: row.amountText
                color: row.tone
                font.weight: Font.Bold
            }
            TextLabel {
                objectName: "balanceLabel"
                Layout.alignment: Qt.AlignRight
                visible: row.balanceLabel !== ""
                text: row.balanceLabel
                color: Theme.muted
                font.pixelSize: Theme.captionSize
            }
        }
    }
}
