import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The organisation's currencies and their rates.
Page {
    objectName: "currenciesScreen"
    header: AppBar {
        title: "Valyuta kurslari"
        backVisible: true
    }
}
