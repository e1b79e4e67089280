import QtQuick
import Dorvexa.Ui

// The bin of a document's line: "O'chirish" as its name and tooltip.
AppBarAction {
    label: "O'chirish"
    iconName: "delete_outline"
    iconColor: Theme.error
    implicitWidth: 5 * Theme.unit
    implicitHeight: 5 * Theme.unit
    focusPolicy: Qt.NoFocus
}
