import QtQuick
import QtQuick.Controls
import Dorvexa.Core
import Dorvexa.Ui

// A receiving made from photos of a supplier's invoice.
Page {
    id: page

    property var imagePaths: []

    objectName: "scanReceivingScreen"

    header: AppBar {
        title: "Nakladnoy → Kirim"
        backVisible: true
    }
}
