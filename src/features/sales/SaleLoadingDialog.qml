import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The spinner shown while a sale loads; only the loader takes it away.
Pane {
    objectName: "saleLoading"
    readonly property bool closesOnScrim: false
    // Escape does not take it away either.
    readonly property bool canPop: false
    padding: 3 * Theme.unit
    Accessible.role: Accessible.Indicator
    Accessible.name: "Kuting"

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radius
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }
}
