import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// One total of the cash drill-down: a small grey label over the amount.
ColumnLayout {
    id: cell

    property string label
    property string value
    property color tone

    spacing: Theme.lineGap
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    TextLabel {
        Layout.fillWidth: true
        text: cell.label
        color: Theme.muted
        font.pixelSize: Theme.captionSize
        horizontalAlignment: Text.AlignHCenter
    }
    TextLabel {
        objectName: "totalValue"
        Layout.fillWidth: true
        text: cell.value
        color: cell.tone
        font.bold: true
        font.pixelSize: Theme.rowTitleSize
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
    }
}
