pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// Picks one day on a month grid; a navigator dialog route like the range
// picker. Opened with `day` chosen (or none), it closes with that day (a JS
// Date at local midnight) on "Save", or with nothing on "Cancel", Escape or
// a tap outside. Only days from firstDate to lastDate can be chosen.
// Keyboard as in MonthDays. Texts use the en_US formats.
Pane {
    id: dialog

    property string title: "Select date"

    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date(2100, 0, 1)
    property var day: null
    readonly property var focusDay: month.focusDay

    function save() {
        if (day !== null)
            Navigator.pop(day);
    }

    objectName: "datePicker"
    padding: 2 * Theme.unit
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Component.onCompleted: {
        if (day !== null) {
            // A day outside the selectable ones is not kept as chosen.
            const d = month.dayOf(day);
            day = month.sameDay(month.clampDay(d), d) ? d : null;
            month.moveFocus(d);
        } else {
            month.moveFocus(month.focusDay);
        }
        month.dayGrid.forceActiveFocus();
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLarge
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        TextLabel {
            Layout.topMargin: Theme.unit
            Layout.leftMargin: Theme.unit
            text: dialog.title
            font.pixelSize: Theme.captionSize
            color: Theme.muted
        }
        TextLabel {
            objectName: "dateSummary"
            Layout.leftMargin: Theme.unit
            text: dialog.day === null ? "Date" : dialog.day.toLocaleDateString(month.enUs, "ddd, MMM d, yyyy")
            font.pixelSize: Theme.pickerHeadlineSize
        }

        MonthDays {
            id: month
            Layout.fillWidth: true
            firstDate: dialog.firstDate
            lastDate: dialog.lastDate
            startDay: dialog.day
            onChosen: chosen => dialog.day = chosen
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.unit
            Button {
                objectName: "cancelDate"
                text: "Cancel"
                flat: true
                Accessible.name: text
                onClicked: Navigator.pop()
            }
            Button {
                objectName: "saveDate"
                text: "Save"
                flat: true
                Accessible.name: text
                enabled: dialog.day !== null
                onClicked: dialog.save()
            }
        }
    }
}
