import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Attendance

// Who came to work and left on the chosen day; a row corrects the day's
// times, the location button sets up geolocation attendance.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "attendanceScreen"

    AttendanceScreenState {
        id: state_
    }

    header: AppBar {
        title: "Davomat"
        backVisible: true

        AppBarAction {
            objectName: "geoButton"
            label: "Ishxona lokatsiyasi (geo-davomat)"
            iconName: "my_location"
            onClicked: state_.openGeoSettings()
        }
        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ItemDelegate {
            id: dayBar
            objectName: "dayBar"
            Layout.fillWidth: true
            hoverEnabled: true
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            Accessible.name: state_.dayText + ", O'zgartirish"
            onClicked: state_.pickDay()
            background: Rectangle {
                color: dayBar.hovered ? Theme.tint(Theme.primary, 0.10) : Theme.surfaceVariant
            }
            contentItem: RowLayout {
                spacing: Theme.unit
                Icon {
                    name: "calendar_today"
                    color: Theme.primary
                }
                TextLabel {
                    objectName: "dayText"
                    Layout.fillWidth: true
                    text: state_.dayText
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
                TextLabel {
                    text: "O'zgartirish"
                    color: Theme.primary
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "attendanceState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                emptyText: "Xodim yo'q"
            }

            ListView {
                id: list
                objectName: "attendanceList"
                anchors.fill: parent
                visible: state_.status === "ready"
                clip: true
                model: state_.rows
                ScrollBar.vertical: ScrollBar {}

                delegate: AttendanceDelegate {
                    width: list.width
                    onClicked: state_.edit(index)
                }
            }

            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }
    }
}
