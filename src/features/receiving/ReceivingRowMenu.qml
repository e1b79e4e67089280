import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A receiving's long-press menu; closes with "edit" or "label".
BottomSheet {
    id: sheet

    objectName: "receivingRowMenu"
    snapFractions: []

    ListRow {
        objectName: "editRow"
        Layout.fillWidth: true
        iconName: "edit"
        title: "Tahrirlash"
        onClicked: sheet.close("edit")
    }
    ListRow {
        objectName: "labelRow"
        Layout.fillWidth: true
        iconName: "qr_code_2"
        title: "Yorliq (shtrix-kod) chop etish"
        onClicked: sheet.close("label")
    }
}
