import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

Page {
    id: page


    objectName: "globalSearchScreen"
    header: AppBar {
        title: "Qidirish"
        backVisible: true
    }
}
