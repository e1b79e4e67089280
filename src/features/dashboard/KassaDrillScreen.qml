import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

Page {
    id: page

    property var range

    objectName: "kassaDrillScreen"
    header: AppBar {
        title: "Kassa"
        backVisible: true
    }
}
