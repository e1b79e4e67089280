import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The third tab: the product catalogue of the organisation, under the title
// the shell gives it.
Page {
    id: page
    objectName: "productsDrillScreen"
    header: AppBar {
        title: page.title
    }
}
