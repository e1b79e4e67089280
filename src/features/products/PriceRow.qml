import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A price input (two thirds) and its currency selector (one third).
RowLayout {
    id: row

    property string label
    property string value
    property bool error: false
    property var currencies
    property int currencyIndex: -1
    // False while the currencies could not be read: the form says so instead.
    property bool currencyShown: true

    signal valueEdited(string text)
    signal currencyPicked(string code)

    Layout.fillWidth: true
    spacing: 2 * Theme.unit

    FormField {
        objectName: "priceField"
        Layout.preferredWidth: 2
        Layout.fillWidth: true
        label: row.label
        kind: "number"
        text: row.value
        errorText: row.error ? "Son noto'g'ri" : ""
        onEdited: text => row.valueEdited(text)
    }
    ChoiceField {
        id: currency
        objectName: "currencyBox"
        visible: row.currencyShown
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignBottom
        model: row.currencies
        textRole: "text"
        valueRole: "value"
        currentIndex: row.currencyIndex
        Accessible.name: row.label + ", valyuta"
        onActivated: index => row.currencyPicked(currentValue)
    }
}
