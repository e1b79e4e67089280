import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The fourth tab: customers and suppliers with their debts.
Page {
    objectName: "counterpartiesScreen"
    header: AppBar {
        title: "Kontragentlar"
    }
}
