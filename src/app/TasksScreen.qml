import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The fifth tab: the tasks of the organisation.
Page {
    objectName: "tasksScreen"
    header: AppBar {
        title: "Vazifalar"
    }
}
