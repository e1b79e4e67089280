import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One row of a list: a leading icon, a title with an optional subtitle, and
// at the right end either the row's own controls (children) or a chevron.
ItemDelegate {
    id: row

    property string iconName
    property color iconColor: Material.foreground
    property string title
    property string subtitle
    property bool chevron: false
    default property alias trailing: trailingRow.data

    width: ListView.view ? ListView.view.width : implicitWidth
    text: title
    hoverEnabled: true
    topPadding: 1.5 * Theme.unit
    bottomPadding: 1.5 * Theme.unit
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    Accessible.name: subtitle !== "" ? title + ", " + subtitle : title

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Icon {
            visible: row.iconName !== ""
            name: row.iconName
            color: row.enabled ? row.iconColor : row.Material.hintTextColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Label.ElideRight
                font.pixelSize: 16
                color: row.enabled ? row.Material.foreground : row.Material.hintTextColor
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Label.ElideRight
                font.pixelSize: 13
                color: row.Material.secondaryTextColor
            }
        }
        RowLayout {
            id: trailingRow
            spacing: Theme.unit
        }
        Icon {
            visible: row.chevron
            name: "chevron_right"
            color: row.Material.hintTextColor
        }
    }
}
