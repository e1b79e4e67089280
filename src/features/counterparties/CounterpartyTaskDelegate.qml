import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One task of the counterparty: its box, title, priority and due day (red
// when overdue).
ItemDelegate {
    id: row

    required property int index
    required property string title
    required property bool done
    required property string priorityLabel
    required property string priorityTone
    required property string dueText
    required property bool overdue
    // A tick is on its way: the box takes no press; the ticked one's box
    // gives way to a spinner.
    property bool locked: false
    property bool toggling: false

    readonly property color priorityColor: priorityTone === "URGENT" ? Theme.error
                                         : priorityTone === "HIGH" ? Theme.warning
                                         : priorityTone === "LOW" ? Theme.muted
                                         : Theme.success
    readonly property color dueColor: overdue ? Theme.error : Theme.muted

    signal toggled

    objectName: "taskRow" + index
    Accessible.name: title
    hoverEnabled: false

    background: Rectangle {
        y: parent.height - 1
        width: parent.width
        height: 1
        color: Theme.divider
    }

    contentItem: RowLayout {
        spacing: Theme.unit
        Item {
            implicitWidth: check.implicitWidth
            implicitHeight: check.implicitHeight
            CheckBox {
                id: check
                objectName: "taskCheck"
                anchors.fill: parent
                visible: !row.toggling
                enabled: !row.locked
                // Shows the server's state: a tick only asks, the reload answers.
                checked: row.done
                Accessible.name: row.title
                onClicked: {
                    checked = Qt.binding(() => row.done);
                    row.toggled();
                }
            }
            Loader {
                anchors.centerIn: parent
                active: row.toggling
                sourceComponent: BusyIndicator {
                    objectName: "taskBusy"
                    width: 4 * Theme.unit
                    height: 4 * Theme.unit
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "taskTitle"
                Layout.fillWidth: true
                text: row.title
                color: row.done ? Theme.muted : Theme.textOnSurface
                font.strikeout: row.done
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: Theme.unit / 2
                TextLabel {
                    objectName: "taskPriority"
                    text: row.priorityLabel
                    color: row.priorityColor
                    font.pixelSize: Theme.captionSize
                    font.weight: Font.DemiBold
                }
                Icon {
                    visible: row.dueText !== ""
                    Layout.leftMargin: Theme.unit
                    name: "event"
                    size: 14
                    color: row.dueColor
                }
                TextLabel {
                    objectName: "taskDue"
                    visible: row.dueText !== ""
                    text: row.dueText
                    color: row.dueColor
                    font.pixelSize: Theme.captionSize
                }
            }
        }
    }
}
