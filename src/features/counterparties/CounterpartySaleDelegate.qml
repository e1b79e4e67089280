import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One sale of the counterparty: number, net amount, payment, lines and
// time, and the debt left on it or a check when it is paid.
ItemDelegate {
    id: row

    required property int index
    required property string saleId
    required property string numberText
    required property string netText
    required property string subtitle
    required property string debtText

    objectName: "saleRow" + index
    Accessible.name: netText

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
            color: Theme.tint(Theme.indigo, Theme.dark ? 0.3 : 0.15)
            TextLabel {
                anchors.centerIn: parent
                text: row.numberText
                color: Theme.indigo
                font.pixelSize: Theme.captionSize
            }
        }
        TitleColumn {
            title: row.netText
            subtitle: row.subtitle
            subtitleSize: Theme.captionSize
            subtitleName: "saleSubtitle"
        }
        TextLabel {
            objectName: "saleDebt"
            visible: row.debtText !== ""
            text: row.debtText
            color: Theme.error
            font.weight: Font.DemiBold
        }
        Icon {
            objectName: "salePaid"
            visible: row.debtText === ""
            name: "check_circle"
            color: Theme.success
        }
    }
}
