import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One task: the done box, the title (struck through when done), the
// description, then the priority chip, the due date (red when overdue) and
// the counterparty. Swiping from the end asks to delete; the row slides back.
SwipeDelegate {
    id: row

    required property int index
    required property string title
    required property string description
    required property bool done
    required property string priorityLabel
    required property string priorityTone
    required property string dueText
    required property bool overdue
    required property string counterpartyName
    // Its tick is on its way: the box gives way to a spinner until the answer.
    required property bool toggling
    property bool divider: true

    signal toggled
    signal opened
    signal deleteAsked

    readonly property color toneColor: priorityTone === "URGENT" ? Theme.error
                                     : priorityTone === "HIGH" ? Theme.warning
                                     : priorityTone === "LOW" ? Theme.accentBlueGrey : Theme.success

    objectName: "taskRow"
    hoverEnabled: true
    leftPadding: Theme.unit
    rightPadding: Theme.pagePadding
    Accessible.name: title
    onClicked: row.opened()

    swipe.left: null
    swipe.right: Rectangle {
        width: parent.width
        height: parent.height
        color: Theme.error
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 3 * Theme.unit
            anchors.verticalCenter: parent.verticalCenter
            name: "delete"
            color: Theme.textOnError
        }
    }
    // The swipe never removes the row itself: it slides back and asks.
    swipe.onCompleted: {
        swipe.close();
        row.deleteAsked();
    }

    background: Rectangle {
        color: row.hovered ? Theme.hoverShade(Theme.surface) : Theme.surface
        Divider {
            atFoot: true
            visible: row.divider
        }
    }

    contentItem: RowLayout {
        spacing: Theme.unit
        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: box.implicitWidth
            implicitHeight: box.implicitHeight
            CheckBox {
                id: box
                objectName: "taskDone"
                anchors.fill: parent
                visible: !row.toggling
                enabled: !row.toggling
                checked: row.done
                Accessible.name: row.title
                // The state decides: the box shows what the list holds.
                onToggled: {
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
                font.weight: Font.Medium
                font.strikeout: row.done
                color: row.done ? Theme.muted : Theme.textOnSurface
                elide: Text.ElideRight
            }
            TextLabel {
                Layout.fillWidth: true
                visible: row.description !== ""
                text: row.description
                font.pixelSize: Theme.smallSize
                color: Theme.muted
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.unit
                Rectangle {
                    implicitWidth: chipText.implicitWidth + 2 * Theme.unit
                    implicitHeight: chipText.implicitHeight + Theme.unit / 2
                    radius: Theme.radiusSmall
                    color: Theme.tint(row.toneColor, 0.12)
                    TextLabel {
                        id: chipText
                        objectName: "taskPriority"
                        anchors.centerIn: parent
                        text: row.priorityLabel
                        font.pixelSize: Theme.tinySize + 1
                        font.weight: Font.DemiBold
                        color: row.toneColor
                    }
                }
                Icon {
                    visible: row.dueText !== ""
                    name: "event"
                    size: 14
                    color: row.overdue ? Theme.error : Theme.muted
                }
                TextLabel {
                    objectName: "taskDue"
                    visible: row.dueText !== ""
                    text: row.dueText
                    font.pixelSize: Theme.captionSize
                    font.weight: row.overdue ? Font.DemiBold : Font.Normal
                    color: row.overdue ? Theme.error : Theme.muted
                }
                Icon {
                    visible: row.counterpartyName !== ""
                    name: "person"
                    size: 14
                    color: Theme.muted
                }
                TextLabel {
                    Layout.fillWidth: true
                    visible: row.counterpartyName !== ""
                    text: row.counterpartyName
                    font.pixelSize: Theme.captionSize
                    color: Theme.muted
                    elide: Text.ElideRight
                }
                Item {
                    Layout.fillWidth: true
                    visible: row.counterpartyName === ""
                }
            }
        }
    }
}
