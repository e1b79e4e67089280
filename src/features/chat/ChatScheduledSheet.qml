import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Chat

// The channel's pending messages; the red bin closes the sheet with the
// item's id, which the page cancels at once. Opened on a failed read, it
// shows the error with "Qayta urinish" instead.
BottomSheet {
    id: sheet

    property string channelId
    // [{ id, text, when }] in the server's order.
    property var items: []
    property bool failed: false

    objectName: "chatScheduledSheet"
    title: "Rejalashtirilgan xabarlar"
    snapFractions: []

    ChatScheduledState {
        id: state_
        channelId: sheet.channelId
        items: sheet.items
        failed: sheet.failed
    }

    Divider {}
    StateView {
        objectName: "scheduledState"
        Layout.fillWidth: true
        Layout.margins: 2 * Theme.unit
        source: state_
        emptyText: "Rejalashtirilgan xabar yo'q"
    }
    ListView {
        objectName: "scheduledList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 50 * Theme.unit)
        visible: state_.status === "ready"
        clip: true
        model: state_.rows
        delegate: ListRow {
            id: row

            required property string itemId
            required property string message
            required property string when

            objectName: "scheduled_" + itemId
            iconName: "schedule"
            title: message
            subtitle: when
            AppBarAction {
                objectName: "cancelScheduled_" + row.itemId
                label: "O'chirish"
                iconName: "delete"
                iconColor: Theme.error
                onClicked: sheet.close(row.itemId)
            }
        }
    }
}
