import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

Page {
    id: page


    objectName: "profitScreen"
    header: AppBar {
        title: "Foyda tahlili"
        backVisible: true
    }
}
