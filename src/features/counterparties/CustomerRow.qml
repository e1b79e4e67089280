import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// One customer of the picker: name, phone and cashback, and the balance
// when there is one ("Qarz" owed to the shop, "Haqdor" owed by it).
ItemDelegate {
    id: row

    required property int index
    required property string name
    required property string phone
    required property bool hasPhone
    required property double balance
    required property double cashbackBalance
    property bool selected: false

    objectName: "customerRow" + index
    Accessible.name: name

    background: Rectangle {
        color: row.selected ? Theme.tint(Theme.primaryContainer, 0.4)
             : row.hovered ? Theme.tint(Theme.primary, 0.08) : "transparent"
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
            Icon {
                anchors.centerIn: parent
                name: "person"
                size: 22
                color: Theme.primary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "customerName"
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
            }
            TextLabel {
                objectName: "customerSubtitle"
                Layout.fillWidth: true
                text: (row.hasPhone && row.phone !== "" ? Fmt.phone(row.phone) + " · " : "")
                      + "Keshbek: " + Fmt.moneySpaced(row.cashbackBalance)
                color: Theme.muted
                font.pixelSize: Theme.captionSize
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            visible: row.balance !== 0
            spacing: 0
            TextLabel {
                objectName: "balanceLabel"
                Layout.alignment: Qt.AlignRight
                text: row.balance > 0 ? "Qarz" : "Haqdor"
                color: row.balance > 0 ? Theme.error : Theme.success
                font.pixelSize: Theme.captionSize
            }
            TextLabel {
                objectName: "balanceAmount"
                Layout.alignment: Qt.AlignRight
                text: Fmt.moneySpaced(Math.abs(row.balance))
                color: row.balance > 0 ? Theme.error : Theme.success
                font.weight: Font.Bold
            }
        }
    }
}
