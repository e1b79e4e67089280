import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Shifts

// The shifts of the selected point, open and closed; a row opens its report.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "shiftsListScreen"

    ShiftsListScreenState {
        id: state_
    }

    header: AppBar {
        title: "Smenalar"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    StateView {
        objectName: "shiftsState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        empty: state_.empty && !state_.noPoint
        emptyText: "Smenalar yo'q"
    }
    EmptyState {
        objectName: "noPoint"
        anchors.centerIn: parent
        visible: !state_.loading && state_.noPoint
        iconName: "storefront"
        title: "Savdo nuqtasi tanlanmagan"
    }

    ListView {
        id: list
        objectName: "shiftsList"
        anchors.fill: parent
        visible: state_.status === "ready"
        clip: true
        model: state_.rows
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: row

            required property int index
            required property string title
            required property string subtitle
            required property string lead
            required property bool open

            objectName: "shiftRow"
            width: list.width
            leftPadding: 2 * Theme.unit
            rightPadding: Theme.unit
            Accessible.name: title + ", " + subtitle
            onClicked: state_.open(index)
            background: RowBackground {
                control: row
                divider: true
            }
            contentItem: RowLayout {
                spacing: 2 * Theme.unit
                IconBadge {
                    iconName: row.open ? "lock_open" : "lock"
                    iconSize: 2.5 * Theme.unit
                    tone: row.open ? Theme.success : Theme.placeholderIcon
                    wash: 0.18
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.unit / 4
                    TextLabel {
                        objectName: "shiftTitle"
                        Layout.fillWidth: true
                        text: row.title
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    // The whole subtitle where a colour emoji draws; else the
                    // open mark is drawn here.
                    TextLabel {
                        objectName: "shiftSubtitle"
                        Layout.fillWidth: true
                        visible: state_.colourEmoji || !row.open
                        text: row.subtitle
                        elide: Text.ElideRight
                        font.pixelSize: Theme.smallSize
                        color: Theme.muted
                    }
                    RowLayout {
                        visible: !state_.colourEmoji && row.open
                        spacing: Theme.unit / 2
                        TextLabel {
                            text: row.lead
                            font.pixelSize: Theme.smallSize
                            color: Theme.muted
                        }
                        Rectangle {
                            implicitWidth: Theme.unit * 3 / 2
                            implicitHeight: implicitWidth
                            radius: width / 2
                            color: Theme.success
                        }
                        TextLabel {
                            text: "Ochiq"
                            font.pixelSize: Theme.smallSize
                            color: Theme.muted
                        }
                    }
                }
                Icon {
                    name: "chevron_right"
                    color: Theme.muted
                }
            }
        }
    }
}
