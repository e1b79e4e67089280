import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One employee on the chosen day: arrival and departure chips, "🟢 ishda"
// while at work; a tap corrects the day's times.
ItemDelegate {
    id: row

    required property int index
    required property string name
    required property string initial
    required property bool atWork
    required property string checkIn
    required property string checkOut
    required property bool checkInConfirmed
    required property bool checkOutConfirmed

    objectName: "attendanceRow"
    hoverEnabled: true
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    Accessible.name: name + ", " + checkIn + " – " + checkOut

    background: RowBackground {
        control: row
        divider: true
    }

    component TimeChip: RowLayout {
        id: chip

        property string iconName
        property string time
        property color tone
        property bool confirmed

        readonly property bool none: time === "—"

        spacing: Theme.lineGap
        Icon {
            name: chip.iconName
            size: Theme.smallSize
            color: chip.none ? Theme.placeholderIcon : chip.tone
        }
        TextLabel {
            objectName: chip.objectName + "Time"
            text: chip.time
            font.pixelSize: Theme.captionSize
            font.weight: Font.Medium
            color: chip.none ? Theme.muted : Theme.textOnSurface
        }
        Icon {
            objectName: chip.objectName + "Check"
            visible: chip.confirmed
            name: "check"
            size: Theme.smallSize
            color: Theme.success
        }
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Avatar {
            name: row.name
            initial: row.initial
            foreground: row.atWork ? Theme.success : Theme.placeholderIcon
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "attendanceName"
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                font.pixelSize: Theme.subtitleSize
            }
            RowLayout {
                spacing: Theme.unit + Theme.lineGap
                TimeChip {
                    objectName: "checkIn"
                    iconName: "login"
                    time: row.checkIn
                    tone: Theme.success
                    confirmed: row.checkInConfirmed
                }
                TimeChip {
                    objectName: "checkOut"
                    iconName: "logout"
                    time: row.checkOut
                    tone: Theme.warning
                    confirmed: row.checkOutConfirmed
                }
                TextLabel {
                    objectName: "atWork"
                    visible: row.atWork
                    Layout.leftMargin: -2
                    text: "🟢 ishda"
                    font.pixelSize: Theme.captionSize
                    color: Theme.success
                }
            }
        }
        Icon {
            name: "edit"
            size: 18
            color: Theme.muted
        }
    }
}
