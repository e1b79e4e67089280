import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

Page {
    id: page

    property string screenTitle
    property var range

    objectName: "salesDrillScreen"
    header: AppBar {
        title: page.screenTitle
        backVisible: true
    }
}
