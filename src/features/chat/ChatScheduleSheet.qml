import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// How to schedule the typed text: closes with "time" or "online".
BottomSheet {
    id: sheet

    objectName: "chatScheduleSheet"
    snapFractions: []

    ListRow {
        objectName: "scheduleTimeRow"
        iconName: "schedule"
        title: "Vaqtni tanlab yuborish"
        onClicked: sheet.close("time")
    }
    ListRow {
        objectName: "scheduleOnlineRow"
        iconName: "wifi_tethering"
        title: "Online bo'lganda yuborish"
        onClicked: sheet.close("online")
    }
}
