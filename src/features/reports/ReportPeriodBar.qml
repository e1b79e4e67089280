import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// The report's period across the page; a tap anywhere changes it.
ItemDelegate {
    id: bar

    property string periodText

    hoverEnabled: true
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    topPadding: 1.5 * Theme.unit
    bottomPadding: 1.5 * Theme.unit
    Accessible.name: periodText + ", O'zgartirish"

    background: Rectangle {
        color: bar.hovered ? Theme.tint(Theme.primary, 0.08) : Theme.surfaceVariant
        Divider {
            atFoot: true
        }
    }

    contentItem: RowLayout {
        spacing: 1.5 * Theme.unit
        Icon {
            name: "date_range"
            size: 2.5 * Theme.unit
            color: Theme.muted
        }
        TextLabel {
            objectName: "periodText"
            Layout.fillWidth: true
            text: bar.periodText
            font.pixelSize: Theme.bodySize
            elide: Text.ElideRight
        }
        Label {
            text: "O'zgartirish"
            color: Theme.primary
            font.pixelSize: Theme.bodySize
        }
    }
}
