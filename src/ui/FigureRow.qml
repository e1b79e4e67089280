import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A list row that only shows: a round badge, a title over a muted subtitle,
// a figure at the right end in `figureColor`, and a hairline along its foot.
// Not pressed, so it is disabled unless a page makes it otherwise.
ItemDelegate {
    id: row

    property string iconName
    property color tone: Theme.primary
    property real wash: 0.15
    property string title
    property int titleSize: Theme.rowTitleSize
    property int titleWeight: Font.Normal
    property string subtitle
    property string figure
    property color figureColor: Theme.textOnSurface
    property bool divider: true

    width: ListView.view ? ListView.view.width : implicitWidth
    enabled: false
    topPadding: 1.5 * Theme.unit
    bottomPadding: 1.5 * Theme.unit
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    Accessible.name: title

    background: RowBackground {
        control: row
        divider: row.divider
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        IconBadge {
            visible: row.iconName !== ""
            iconName: row.iconName
            tone: row.tone
            wash: row.wash
        }
        TitleColumn {
            title: row.title
            subtitle: row.subtitle
            titleSize: row.titleSize
            titleWeight: row.titleWeight
        }
        TextLabel {
            objectName: "figureText"
            visible: text !== ""
            text: row.figure
            font.bold: true
            color: row.figureColor
        }
    }
}
