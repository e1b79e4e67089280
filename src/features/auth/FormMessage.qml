import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// The red line under a form's fields; hidden while there is nothing to say.
TextLabel {
    Layout.fillWidth: true
    visible: text !== ""
    color: Theme.error
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
}
