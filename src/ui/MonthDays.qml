pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// The month grid of the date pickers: a month with its days, the days
// outside first..last greyed out, and the chosen day (or range from
// startDay to endDay) marked. Keyboard: arrows move the focused day, Page
// Up/Down change the month, Enter or Space choose it. Texts use the en_US
// formats.
ColumnLayout {
    id: month

    property date firstDate: new Date(2020, 0, 1)
    property date lastDate: new Date(new Date().getFullYear() + 1, 0, 1)
    property var startDay: null
    property var endDay: null
    property var focusDay: dayOf(new Date())
    property int shownYear: focusDay.getFullYear()
    property int shownMonth: focusDay.getMonth()
    readonly property Item dayGrid: days

    readonly property var enUs: Qt.locale("en_US")

    signal chosen(var day)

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
    function choose(day) {
        focusDay = day;
        chosen(day);
    }

    spacing: Theme.unit

    RowLayout {
        Layout.fillWidth: true
        AppBarAction {
            objectName: "previousMonth"
            iconName: "chevron_left"
            enabled: new Date(month.shownYear, month.shownMonth, 1) > month.dayOf(month.firstDate)
            label: "Previous month"
            onClicked: month.moveFocus(month.addMonths(month.focusDay, -1))
        }
        TextLabel {
            objectName: "monthTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: month.enUs.standaloneMonthName(month.shownMonth) + " " + month.shownYear
            font.weight: Font.Medium
        }
        AppBarAction {
            objectName: "nextMonth"
            iconName: "chevron_right"
            enabled: new Date(month.shownYear, month.shownMonth + 1, 1) <= month.dayOf(month.lastDate)
            label: "Next month"
            onClicked: month.moveFocus(month.addMonths(month.focusDay, 1))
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
                text: month.enUs.dayName((month.enUs.firstDayOfWeek + index) % 7, Locale.NarrowFormat)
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
        Accessible.name: "Calendar, " + month.focusDay.toLocaleDateString(month.enUs, "MMMM d, yyyy")

        // Blank cells before the 1st of the shown month.
        readonly property int lead: (new Date(month.shownYear, month.shownMonth, 1).getDay()
                                     - month.enUs.firstDayOfWeek + 7) % 7
        readonly property int length: new Date(month.shownYear, month.shownMonth + 1, 0).getDate()

        Keys.onPressed: event => {
            const moves = {
                [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7
            };
            if (event.key in moves) {
                month.moveFocus(month.addDays(month.focusDay, moves[event.key]));
            } else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                month.moveFocus(month.addMonths(month.focusDay, event.key === Qt.Key_PageUp ? -1 : 1));
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                month.choose(month.focusDay);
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
                readonly property var day: new Date(month.shownYear, month.shownMonth, dayNumber)
                readonly property bool isStart: month.sameDay(day, month.startDay)
                readonly property bool isEnd: month.sameDay(day, month.endDay)
                readonly property bool inside: month.startDay !== null && month.endDay !== null
                                               && day > month.startDay && day < month.endDay

                objectName: inMonth ? "day" + dayNumber : ""
                width: 5 * Theme.unit
                height: 5 * Theme.unit
                visible: inMonth
                enabled: inMonth && day >= month.dayOf(month.firstDate) && day <= month.dayOf(month.lastDate)
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                checked: isStart || isEnd
                text: dayNumber
                Accessible.name: cell.day.toLocaleDateString(month.enUs, "MMMM d, yyyy")
                onClicked: month.choose(day)

                background: Rectangle {
                    radius: width / 2
                    color: cell.checked ? Theme.primary
                         : cell.inside ? Theme.tint(Theme.primary, 0.2)
                         : cell.hovered ? Theme.tint(Theme.primary, 0.1)
                         : "transparent"
                    border.width: days.activeFocus && month.sameDay(cell.day, month.focusDay) ? 2 : 0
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
}
