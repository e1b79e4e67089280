import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One row of a list: a leading icon, a title with an optional subtitle, and
// at the right end either the row's own controls (children) or a chevron.
ItemDelegate {
    id: row

    property string iconName
    property color iconColor: Theme.textOnSurface
    property string title
    property string subtitle
    property color subtitleColor: Theme.muted
    property int subtitleSize: Theme.smallSize
    property bool chevron: false
    // A hairline along the row's foot, between it and the next.
    property bool divider: false
    // Shown in place of the icon (an avatar, a picture).
    property Component leading: null
    default property alias trailing: trailingRow.data

    width: ListView.view ? ListView.view.width : implicitWidth
    Layout.fillWidth: true
    text: title
    hoverEnabled: true
    topPadding: 1.5 * Theme.unit
    bottomPadding: 1.5 * Theme.unit
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    Accessible.name: subtitle !== "" ? title + ", " + subtitle : title

    background: RowBackground {
        control: row
        divider: row.divider
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Loader {
            active: row.leading !== null
            visible: active
            sourceComponent: row.leading
        }
        Icon {
            visible: row.iconName !== "" && row.leading === null
            name: row.iconName
            color: row.enabled ? row.iconColor : Theme.disabled
        }
        TitleColumn {
            title: row.title
            subtitle: row.subtitle
            titleSize: Theme.subtitleSize
            titleColor: row.enabled ? Theme.textOnSurface : Theme.disabled
            subtitleSize: row.subtitleSize
            subtitleColor: row.subtitleColor
        }
        RowLayout {
            id: trailingRow
            spacing: Theme.unit
        }
        Icon {
            visible: row.chevron
            name: "chevron_right"
            color: Theme.muted
        }
    }
}
