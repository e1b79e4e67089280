pragma ComponentBehavior: Bound

import QtQuick
import Dorvexa.Core

// Chips for the period presets and a last chip for a custom range.
// Stateless: the screen owns `current` and rebinds it from changed().
Item {
    id: bar

    property dateRange current: DateRanges.today()

    signal changed(dateRange range)

    // Recomputed with every new choice; a preset chip is matched by label.
    readonly property var presets: {
        bar.current;
        return DateRanges.presets();
    }
    readonly property bool customMode: !presets.some(p => p.label === current.label)

    implicitWidth: 60 * Theme.unit
    implicitHeight: Theme.chipHeight + 4

    ListView {
        id: chips
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: Theme.unit
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: bar.presets.length + 1

        delegate: Chip {
            required property int index

            readonly property bool isCustom: index === bar.presets.length

            y: 2
            objectName: isCustom ? "customRangeChip" : "presetChip" + index
            iconName: isCustom ? "date_range" : ""
            text: isCustom ? (bar.customMode ? bar.current.label : "Oraliq") : bar.presets[index].label
            checked: isCustom ? bar.customMode : bar.presets[index].label === bar.current.label
            onClicked: {
                if (isCustom)
                    bar.pickCustom();
                else
                    bar.changed(DateRanges.presets()[index]);
            }
            onActiveFocusChanged: if (activeFocus) chips.positionViewAtIndex(index, ListView.Contain)
        }
    }

    // The picker is a route of its own; a cancelled pick reports nothing.
    function pickCustom() {
        Navigator.push(Qt.resolvedUrl("DateRangePickerDialog.qml"), {
            "firstDate": new Date(2020, 0, 1),
            "lastDate": new Date(DateRanges.today().start.getFullYear() + 1, 0, 1),
            "startDay": bar.current.start,
            "endDay": bar.current.lastDay
        }, Navigator.Dialog).then(picked => {
            if (picked)
                bar.changed(DateRanges.custom(picked.start, picked.end));
        });
    }
}
