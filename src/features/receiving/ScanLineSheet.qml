import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Matching an invoice line to a product; closes with "pick" or "create".
BottomSheet {
    id: sheet

    property string rawName

    objectName: "scanLineSheet"
    snapFractions: []

    TextLabel {
        Layout.fillWidth: true
        Layout.margins: Theme.pagePadding
        text: "Hujjatdagi nom: «" + sheet.rawName + "»"
        font.bold: true
        wrapMode: Text.WordWrap
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }
    ListRow {
        objectName: "pickRow"
        Layout.fillWidth: true
        iconName: "search"
        title: "Katalogdan tanlash"
        onClicked: sheet.close("pick")
    }
    ListRow {
        objectName: "createRow"
        Layout.fillWidth: true
        iconName: "add_circle"
        iconColor: Theme.info
        title: "Yangi mahsulot yaratish"
        onClicked: sheet.close("create")
    }
}
