import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// The channel's pending messages; the red bin closes the sheet with the
// item's id, which the page cancels at once.
BottomSheet {
    id: sheet

    // [{ id, text, when }] in the server's order.
    property var items: []

    objectName: "chatScheduledSheet"
    title: "Rejalashtirilgan xabarlar"
    snapFractions: []

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Theme.hairline
        color: Theme.divider
    }
    ListView {
        objectName: "scheduledList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 50 * Theme.unit)
        clip: true
        model: sheet.items
        delegate: ListRow {
            required property var modelData

            objectName: "scheduled_" + modelData.id
            iconName: "schedule"
            title: modelData.text
            subtitle: modelData.when
            AppBarAction {
                objectName: "cancelScheduled_" + modelData.id
                label: "O'chirish"
                iconName: "delete"
                iconColor: Theme.error
                onClicked: sheet.close(modelData.id)
            }
        }
    }
}
