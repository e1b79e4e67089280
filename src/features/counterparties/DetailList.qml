import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// One page of the counterparty's tabs: its rows, pulled down to reload, or
// its empty text.
Item {
    id: page

    property string emptyText
    property alias model: list.model
    property alias delegate: list.delegate
    property alias footer: list.footer
    readonly property alias count: list.count

    signal refresh

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        ScrollBar.vertical: ScrollBar {}
    }

    PullToRefresh {
        target: list
        onRefresh: page.refresh()
    }

    TextLabel {
        objectName: "emptyText"
        visible: list.count === 0
        y: 10 * Theme.unit
        width: page.width
        horizontalAlignment: Text.AlignHCenter
        text: page.emptyText
        color: Theme.muted
    }
}
