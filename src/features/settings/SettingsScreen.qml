import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The settings of this computer and of the account.
Page {
    objectName: "settingsScreen"
    header: AppBar {
        title: "Sozlamalar"
        backVisible: true
    }
}
