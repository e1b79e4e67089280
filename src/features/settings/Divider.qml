import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// A thin line between sections.
Rectangle {
    Layout.fillWidth: true
    Layout.topMargin: Theme.unit
    implicitHeight: 1
    color: Theme.divider
}
