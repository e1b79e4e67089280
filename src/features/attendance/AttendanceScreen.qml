import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// Attendance of the staff by day.
Page {
    objectName: "attendanceScreen"
    header: AppBar {
        title: "Davomat"
        backVisible: true
    }
}
