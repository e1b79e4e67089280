import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// A page whose content comes later: its title only.
Page {
    id: page

    property string screenTitle

    objectName: "placeholderScreen"
    header: AppBar {
        title: page.screenTitle
        backVisible: true
    }
}
