pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core

// Picks hours and minutes; a navigator dialog route that closes with the
// time as "HH:mm", or with nothing on cancel, Escape or a tap outside.
// Its own texts are the toolkit's (en_US), like the date pickers'.
DialogFrame {
    id: dialog

    property string helpText: "Select time"
    property int hour: 0
    property int minute: 0

    function pad(n) {
        return (n < 10 ? "0" : "") + n;
    }
    function confirm() {
        Navigator.pop(pad(hours.currentIndex) + ":" + pad(minutes.currentIndex));
    }

    objectName: "timePicker"
    title: helpText
    contentWidth: 36 * Theme.unit

    component Wheel: Tumbler {
        id: wheel
        Layout.fillWidth: true
        Layout.preferredHeight: 24 * Theme.unit
        visibleItemCount: 5
        wrap: true
        focusPolicy: Qt.StrongFocus
        Keys.onUpPressed: currentIndex = (currentIndex + count - 1) % count
        Keys.onDownPressed: currentIndex = (currentIndex + 1) % count
        Keys.onReturnPressed: dialog.confirm()
        Keys.onEnterPressed: dialog.confirm()

        delegate: Component {
            TextLabel {
                required property int index
                text: dialog.pad(index)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.headlineSize
                color: index === wheel.currentIndex ? Theme.primary : Theme.muted
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
            }
        }
        background: Rectangle {
            radius: Theme.radius
            color: wheel.activeFocus ? Theme.tint(Theme.primary, 0.08) : "transparent"
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.unit

        Wheel {
            id: hours
            objectName: "hourWheel"
            model: 24
            currentIndex: Math.max(0, Math.min(23, dialog.hour))
            focus: true
            Accessible.name: "Hour"
        }
        TextLabel {
            text: ":"
            font.pixelSize: Theme.headlineSize
        }
        Wheel {
            id: minutes
            objectName: "minuteWheel"
            model: 60
            currentIndex: Math.max(0, Math.min(59, dialog.minute))
            Accessible.name: "Minute"
        }
    }

    confirmLabel: "OK"
    confirmFlat: true
    cancelLabel: "Cancel"
    onConfirmed: dialog.confirm()
}
