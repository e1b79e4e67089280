import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Documents
import Dorvexa.Ui

// The documents of one collection in the server's order; a row opens its
// sheet. Pushed with {"title", "kind"}.
Page {
    id: page

    property string kind
    readonly property alias screenState: state_

    objectName: "docListScreen"

    DocListScreenState {
        id: state_
        kind: page.kind
    }

    header: AppBar {
        title: page.title
        backVisible: true
        centerTitle: true
    }

    Item {
        anchors.fill: parent

        StateView {
            objectName: "docListState"
            anchors.centerIn: parent
            width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
            source: state_
            emptyText: "Hujjat topilmadi"
        }
        ListView {
            id: list
            objectName: "docList"
            anchors.fill: parent
            visible: state_.status === "ready"
            clip: true
            model: state_.rows
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row
                required property int index
                required property string number
                required property string title
                required property string subtitle
                required property string totalText
                required property bool openable

                objectName: "docRow"
                width: list.width
                hoverEnabled: true
                leftPadding: Theme.pagePadding
                rightPadding: Theme.pagePadding
                Accessible.name: title
                onClicked: state_.openDetail(index)
                background: Rectangle {
                    color: row.hovered && row.openable ? Theme.hoverShade(Theme.surface) : Theme.surface
                    Divider {
                        atFoot: true
                        visible: row.index < list.count - 1
                    }
                }
                contentItem: RowLayout {
                    spacing: 1.5 * Theme.unit
                    NumberBadge {
                        text: row.number
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.lineGap
                        TextLabel {
                            objectName: "docTitle"
                            Layout.fillWidth: true
                            text: row.title
                            color: Theme.textOnSurface
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            objectName: "docSubtitle"
                            Layout.fillWidth: true
                            text: row.subtitle
                            font.pixelSize: Theme.smallSize
                            color: Theme.muted
                            elide: Text.ElideRight
                        }
                    }
                    TextLabel {
                        objectName: "docTotal"
                        text: row.totalText
                        font.weight: Font.DemiBold
                        color: Theme.textOnSurface
                    }
                }
            }
        }
        PullToRefresh {
            target: list
            enabled: list.visible
            onRefresh: state_.reload()
        }
    }
}
