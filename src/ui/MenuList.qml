import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A fixed menu: `entries` in order, each a section heading ({ "section" })
// or a tile ({ "title", "icon", optional "tone", and "stub" for what is not
// built yet, which says "tez orada" in place of the chevron). A tile pressed
// emits `opened` with its entry. Headings are named `sectionName`, tiles
// `tileName` and their index.
ListView {
    id: menu

    property var entries: []
    property string sectionName: "menuSection"
    property string tileName: "menuTile"
    // Badges filled with the entry's tone, or a wash of the primary colour.
    property bool filledBadges: false

    signal opened(var entry)

    clip: true
    model: entries
    footer: Item {
        width: 1
        height: 2 * Theme.unit
    }
    ScrollBar.vertical: ScrollBar {}

    delegate: Loader {
        required property var modelData
        required property int index
        width: menu.width
        sourceComponent: modelData.section ? heading : tile
    }

    Component {
        id: heading
        TextLabel {
            objectName: menu.sectionName
            text: parent.modelData.section
            leftPadding: 2 * Theme.unit
            topPadding: 2.25 * Theme.unit
            bottomPadding: 0.75 * Theme.unit
            font.pixelSize: Theme.headingSize
            font.weight: Font.Bold
        }
    }

    Component {
        id: tile
        ItemDelegate {
            id: row
            readonly property var entry: parent.modelData
            objectName: menu.tileName + parent.index
            hoverEnabled: true
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            text: entry.title
            Accessible.name: entry.title
            onClicked: menu.opened(entry)
            background: RowBackground {
                control: row
            }
            contentItem: RowLayout {
                spacing: 2 * Theme.unit
                IconBadge {
                    implicitWidth: menu.filledBadges ? 4.5 * Theme.unit : 5 * Theme.unit
                    iconName: row.entry.icon
                    iconSize: menu.filledBadges ? 2.25 * Theme.unit : 2.75 * Theme.unit
                    tone: menu.filledBadges ? row.entry.tone : Theme.primary
                    wash: menu.filledBadges ? 1 : Theme.dark ? 0.3 : 0.15
                    iconColor: menu.filledBadges ? Theme.textOnPrimary
                             : Theme.dark ? Theme.primarySoft : Theme.primaryStrong
                }
                TextLabel {
                    Layout.fillWidth: true
                    text: row.entry.title
                    elide: Text.ElideRight
                }
                Icon {
                    visible: !row.entry.stub
                    name: "chevron_right"
                    color: Theme.muted
                }
                TextLabel {
                    objectName: "soonLabel"
                    visible: !!row.entry.stub
                    text: "tez orada"
                    font.pixelSize: Theme.captionSize
                    color: Theme.muted
                }
            }
        }
    }
}
