import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// A section title of the settings list.
TextLabel {
    Layout.fillWidth: true
    Layout.leftMargin: 2 * Theme.unit
    Layout.rightMargin: 2 * Theme.unit
    Layout.topMargin: 2 * Theme.unit
    Layout.bottomMargin: Theme.unit / 2
    font.pixelSize: Theme.smallSize
    font.weight: Font.Bold
    color: Theme.primary
    Accessible.role: Accessible.Heading
}
