import QtQuick
import QtQuick.Controls

Pane {
    property alias text: field.text

    contentWidth: 300

    TextField {
        id: field
        objectName: "field"
        width: parent.width
        focus: true
    }
}
