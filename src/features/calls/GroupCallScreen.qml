import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Calls
import Dorvexa.Ui

// A group call on a black page: the group and how many are in the call,
// a grid of square tiles (own first), the controls below.
Page {
    id: page

    property string channelId
    property string callId
    property string myUserId
    property bool video: false
    readonly property alias screenState: state_

    objectName: "groupCallScreen"
    background: Rectangle {
        color: Theme.shade
    }

    GroupCallScreenState {
        id: state_
        channelId: page.channelId
        callId: page.callId
        myUserId: page.myUserId
        video: page.video
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 2 * Theme.unit
        spacing: 2 * Theme.unit

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit
            Icon {
                name: "groups"
                color: Theme.textOnPrimary
            }
            TextLabel {
                objectName: "groupTitle"
                Layout.fillWidth: true
                text: page.title
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Theme.textOnPrimary
                font.pixelSize: Theme.headingSize
                font.weight: Font.DemiBold
            }
            TextLabel {
                objectName: "headerText"
                text: state_.headerText
                color: Theme.tint(Theme.textOnPrimary, 0.7)
                font.pixelSize: Theme.smallSize
            }
        }

        Item {
            id: area
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property int rows: Math.ceil(tiles.count / grid.columns)
            readonly property real cell: Math.max(0, Math.min((width - (grid.columns - 1) * grid.spacing) / grid.columns,
                                                              (height - (rows - 1) * grid.spacing) / rows))

            Grid {
                id: grid
                objectName: "tileGrid"
                anchors.centerIn: parent
                columns: state_.columns
                spacing: Theme.unit

                Repeater {
                    id: tiles
                    model: state_.tiles
                    delegate: CallTile {
                        size: area.cell
                        callState: state_
                    }
                }
            }
        }

        CallControls {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 2 * Theme.unit
            callState: state_
            video: page.video
        }
    }
}
