import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// What the user must read about the local data (queued sales lost with the
// database, a damaged file set aside): it stays above the tabs, with no
// timer, until the user says they have read it.
Pane {
    id: bar

    objectName: "standingNotice"
    padding: Theme.pagePadding

    background: Rectangle {
        color: Theme.surfaceVariant

        Divider {
            atFoot: true
        }
    }

    RowLayout {
        width: bar.availableWidth
        spacing: 2 * Theme.unit

        Icon {
            Layout.alignment: Qt.AlignTop
            name: "warning"
            color: Theme.warning
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.unit

            Repeater {
                model: StandingNotices.texts

                TextLabel {
                    objectName: "standingNoticeText"
                    Layout.fillWidth: true
                    text: modelData
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                }
            }
        }

        FilledButton {
            objectName: "standingNoticeOk"
            Layout.alignment: Qt.AlignVCenter
            text: "Tushunarli"
            onClicked: StandingNotices.acknowledge()
        }
    }
}
