import QtQuick

// The app bar's "Yangilash" button.
AppBarAction {
    objectName: "refreshButton"
    label: "Yangilash"
    iconName: "refresh"
}
