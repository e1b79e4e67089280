import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The organisation's staff, their roles and salary terms.
Page {
    objectName: "employeesScreen"
    header: AppBar {
        title: "Xodimlar"
        backVisible: true
    }
}
