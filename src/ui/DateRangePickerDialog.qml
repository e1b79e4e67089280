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
// a tap outside. Keyboard: arrows move the focused day, Page Up/Down change
// the month, Enter or Space choose the day. Texts use the en_US formats.
Pane {
    id: dialog

    property string title: "Select range"

    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date(new Date().getFullYear() + 1, 0, 1)
    // The chosen days; endDay stays null until a second day is chosen.
    property var startDay: null
    property var endDay: null
    property var focusDay: dayOf(new Date())
    property int shownYear: focusDay.getFullYear()
    property int shownMonth: focusDay.getMonth()

    readonly property var enUs: Qt.locale("en_US")

    function dayOf(d) {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate());
    }
    function addDays(d, n) {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate() + n);
    }
    function sameDay(a, b) {
        return a !== null && b !== null && a.getFullYear() === b.getFullYear()
                && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
    }
    function clampDay(d) {
        const lo = dayOf(firstDate), hi = dayOf(lastDate);
        return d < lo ? lo : d > hi ? hi : d;
    }
    function showMonthOf(d) {
        shownYear = d.getFullYear();
        shownMonth = d.getMonth();
    }
    function moveFocus(d) {
        focusDay = clampDay(d);
        showMonthOf(focusDay);
    }
    function addMonths(d, n) {
        const first = new Date(d.getFullYear(), d.getMonth() + n, 1);
        const days = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
        return new Date(first.getFullYear(), first.getMonth(), Math.min(d.getDate(), days));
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
        focusDay = day;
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
            moveFocus(startDay);
        }
        if (endDay !== null)
            endDay = dayOf(endDay);
        days.forceActiveFocus();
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
            font.pixelSize: 22
        }

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonth"
                contentItem: Icon { name: "chevron_left" }
                enabled: new Date(dialog.shownYear, dialog.shownMonth, 1) > dialog.dayOf(dialog.firstDate)
                Accessible.name: "Previous month"
                onClicked: dialog.moveFocus(dialog.addMonths(dialog.focusDay, -1))
            }
            TextLabel {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.enUs.standaloneMonthName(dialog.shownMonth) + " " + dialog.shownYear
                font.weight: Font.Medium
            }
            ToolButton {
                objectName: "nextMonth"
                contentItem: Icon { name: "chevron_right" }
                enabled: new Date(dialog.shownYear, dialog.shownMonth + 1, 1) <= dialog.dayOf(dialog.lastDate)
                Accessible.name: "Next month"
                onClicked: dialog.moveFocus(dialog.addMonths(dialog.focusDay, 1))
            }
        }

        Grid {
            id: weekdays
            columns: 7
            Repeater {
                model: 7
                TextLabel {
                    required property int index
                    width: 5 * Theme.unit
                    horizontalAlignment: Text.AlignHCenter
                    text: dialog.enUs.dayName((dialog.enUs.firstDayOfWeek + index) % 7, Locale.NarrowFormat)
                    color: Theme.muted
                }
            }
        }

        Grid {
            id: days
            objectName: "dayGrid"
            columns: 7
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: "Calendar, " + dialog.focusDay.toLocaleDateString(dialog.enUs, "MMMM d, yyyy")

            // Blank cells before the 1st of the shown month.
            readonly property int lead: (new Date(dialog.shownYear, dialog.shownMonth, 1).getDay()
                                         - dialog.enUs.firstDayOfWeek + 7) % 7
            readonly property int length: new Date(dialog.shownYear, dialog.shownMonth + 1, 0).getDate()

            Keys.onPressed: event => {
                const moves = {
                    [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7
                };
                if (event.key in moves) {
                    dialog.moveFocus(dialog.addDays(dialog.focusDay, moves[event.key]));
                } else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                    dialog.moveFocus(dialog.addMonths(dialog.focusDay, event.key === Qt.Key_PageUp ? -1 : 1));
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    dialog.choose(dialog.focusDay);
                } else {
                    return;
                }
                event.accepted = true;
            }

            Repeater {
                model: 42
                delegate: AbstractButton {
                    id: cell

                    required property int index

                    readonly property int dayNumber: index - days.lead + 1
                    readonly property bool inMonth: dayNumber >= 1 && dayNumber <= days.length
                    readonly property var day: new Date(dialog.shownYear, dialog.shownMonth, dayNumber)
                    readonly property bool isStart: dialog.sameDay(day, dialog.startDay)
                    readonly property bool isEnd: dialog.sameDay(day, dialog.endDay)
                    readonly property bool inside: dialog.startDay !== null && dialog.endDay !== null
                                                   && day > dialog.startDay && day < dialog.endDay

                    objectName: inMonth ? "day" + dayNumber : ""
                    width: 5 * Theme.unit
                    height: 5 * Theme.unit
                    visible: inMonth
                    enabled: inMonth && day >= dialog.dayOf(dialog.firstDate) && day <= dialog.dayOf(dialog.lastDate)
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    checked: isStart || isEnd
                    text: dayNumber
                    Accessible.name: cell.day.toLocaleDateString(dialog.enUs, "MMMM d, yyyy")
                    onClicked: dialog.choose(day)

                    background: Rectangle {
                        radius: width / 2
                        color: cell.checked ? Theme.primary
                             : cell.inside ? Theme.tint(Theme.primary, 0.2)
                             : cell.hovered ? Theme.tint(Theme.primary, 0.1)
                             : "transparent"
                        border.width: days.activeFocus && dialog.sameDay(cell.day, dialog.focusDay) ? 2 : 0
                        border.color: cell.checked ? cell.Material.foreground : Theme.primary
                    }
                    contentItem: TextLabel {
                        text: cell.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: cell.checked ? Theme.textOnPrimary : cell.enabled ? Theme.textOnSurface : Theme.disabled
                    }
                }
            }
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
