import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// Salaries accrued and paid.
Page {
    objectName: "salaryScreen"
    header: AppBar {
        title: "Maosh (ish haqi)"
        backVisible: true
    }
}
