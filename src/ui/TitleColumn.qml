import QtQuick
import QtQuick.Layouts

// The text of a row: a title over a muted subtitle (left out while empty),
// each on one line and cut short with an ellipsis.
ColumnLayout {
    id: lines

    property string title
    property string subtitle
    property int titleSize: Theme.bodySize
    property int titleWeight: Font.Normal
    property color titleColor: Theme.textOnSurface
    property int subtitleSize: Theme.bodySize
    property color subtitleColor: Theme.muted
    // The subtitle's object name, for whoever reads it.
    property string subtitleName

    Layout.fillWidth: true
    spacing: Theme.lineGap

    TextLabel {
        Layout.fillWidth: true
        text: lines.title
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: lines.titleSize
        font.weight: lines.titleWeight
        color: lines.titleColor
    }
    TextLabel {
        objectName: lines.subtitleName
        Layout.fillWidth: true
        visible: text !== ""
        text: lines.subtitle
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: lines.subtitleSize
        color: lines.subtitleColor
    }
}
