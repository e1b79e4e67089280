import QtQuick
import QtQuick.Controls

// A row of filter chips over `options` ({ "label", "value" }); the one whose
// value is `current` is checked, a press emits `picked` with its value. Each
// chip is named `namePrefix` and its value.
Row {
    id: chips

    property var options: []
    property var current
    property string namePrefix: "chip_"

    signal picked(var value)

    spacing: Theme.gap

    Repeater {
        model: chips.options
        delegate: Chip {
            required property var modelData
            objectName: chips.namePrefix + modelData.value
            text: modelData.label
            checked: chips.current === modelData.value
            onClicked: chips.picked(modelData.value)
        }
    }
}
