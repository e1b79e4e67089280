import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Documents
import Dorvexa.Ui

// The saved documents of one kind, read-only. Openers pass `title`,
// `showTotal` and `loader` (a loader from C++, or "inventories", "RECEIPT"
// or "WRITEOFF").
Page {
    id: page

    property bool showTotal: false
    property var loader

    objectName: "docHistoryScreen"

    DocHistoryScreenState {
        id: screen
        title: page.title
        showTotal: page.showTotal
        loader: page.loader
    }

    Component.onCompleted: screen.load()

    header: ToolBar {
        // The page's own colours: a tool bar would take the light text meant for the brand colour.
        Material.background: "transparent"
        Material.foreground: Theme.textOnSurface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: Theme.unit

            ToolButton {
                objectName: "backButton"
                Accessible.name: "Orqaga"
                onClicked: Navigator.maybePop()

                Icon {
                    anchors.centerIn: parent
                    name: "arrow_back"
                }
            }
            TextLabel {
                Layout.fillWidth: true
                text: page.title
                font.pixelSize: Theme.titleSize
                elide: Label.ElideRight
            }
        }
    }

    StateView {
        objectName: "loadingState"
        anchors.centerIn: parent
        visible: screen.loading
        source: screen
    }

    ListView {
        id: list

        objectName: "historyList"
        anchors.fill: parent
        visible: !screen.loading
        model: screen.rows
        clip: true

        // In the header, so the empty list can be pulled down as well.
        header: Item {
            width: list.width
            height: list.count === 0 ? emptyState.y + emptyState.height : 0
            visible: list.count === 0

            StateView {
                id: emptyState
                objectName: "emptyText"
                y: 15 * Theme.unit
                x: 2 * Theme.unit
                width: parent.width - 4 * Theme.unit
                source: screen
                emptyText: "Hujjatlar yo'q"
            }
        }

        delegate: DocHistoryItem {
            width: list.width
            divider: index < list.count - 1
        }
    }

    PullToRefresh {
        objectName: "pullToRefresh"
        target: list
        onRefresh: screen.load()
    }
}
