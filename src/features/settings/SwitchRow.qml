import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// A row with a switch at its end; a tap anywhere on it asks to flip it. The
// switch shows `switchedOn` as its owner publishes it.
ListRow {
    id: row

    property bool switchedOn: false

    signal toggledTo(bool on)

    // The proxy below is what a screen reader reads: one check box.
    Accessible.ignored: true
    onClicked: row.toggledTo(!row.switchedOn)

    AccessibleProxy {
        parent: row
        role: Accessible.CheckBox
        name: row.Accessible.name
        checkable: true
        checked: row.switchedOn
    }

    Switch {
        objectName: row.objectName + "Switch"
        checked: row.switchedOn
        enabled: row.enabled
        focusPolicy: Qt.NoFocus
        Accessible.ignored: true
        onToggled: {
            const wanted = checked;
            // Shows the published value again until the owner changes it.
            checked = Qt.binding(() => row.switchedOn);
            row.toggledTo(wanted);
        }
    }
}
