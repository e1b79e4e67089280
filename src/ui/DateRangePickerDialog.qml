pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// Picks a range of days on a month grid; a navigator dialog route, so the
// route stack, Escape and pop-to-first see it. Opened with `startDay` and
// `endDay` chosen, it closes with {start, end} (JS Dates at local midnight,
// end the last day inside) on "Save", or with nothing on "Cancel", Escape or
// a tap outside. Keyboard as in MonthDays. Texts use the en_US formats.
Pane {
    id: dialog

    property string title: "Select range"

    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date(new Date().getFullYear() + 1, 0, 1)
    // The chosen days; endDay stays null until a second day is chosen.
    property var startDay: null
    property var endDay: null
    readonly property var focusDay: month.focusDay

    readonly property var enUs: Qt.locale("en_US")

    function dayOf(d) {
        return month.dayOf(d);
    }
    function save() {
        if (startDay !== null)
            Navigator.pop({ "start": startDay, "end": endDay !== null ? endDay : startDay });
    }
    function choose(day) {
        if (startDay !== null && endDay === null && day >= startDay) {
            endDay = day;
        } else {
            startDay = day;
            endDay = null;
        }
    }
    function shortText(d) {
        return d === null ? "" : d.toLocaleDateString(enUs, "MMM d");
    }

    objectName: "rangePicker"
    padding: 2 * Theme.unit
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Component.onCompleted: {
        if (startDay !== null) {
            startDay = dayOf(startDay);
            month.moveFocus(startDay);
        }
        if (endDay !== null)
            endDay = dayOf(endDay);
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
            objectName: "rangeSummary"
            Layout.leftMargin: Theme.unit
            text: (dialog.startDay === null ? "Start Date" : dialog.shortText(dialog.startDay)) + " – "
                  + (dialog.endDay === null ? "End Date" : dialog.shortText(dialog.endDay))
            font.pixelSize: Theme.pickerHeadlineSize
        }

        MonthDays {
            id: month
            Layout.fillWidth: true
            firstDate: dialog.firstDate
            lastDate: dialog.lastDate
            startDay: dialog.startDay
            endDay: dialog.endDay
            onChosen: day => dialog.choose(day)
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.unit
            Button {
                objectName: "cancelRange"
                text: "Cancel"
                flat: true
                Accessible.name: text
                onClicked: Navigator.pop()
            }
            Button {
                objectName: "saveRange"
                text: "Save"
                flat: true
                Accessible.name: text
                enabled: dialog.startDay !== null
                onClicked: dialog.save()
            }
        }
    }
}
