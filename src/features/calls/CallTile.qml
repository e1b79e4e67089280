import QtQuick
import QtMultimedia
import Dorvexa.Ui

// One square of the group call: the video when it shows, else an indigo
// circle with the initial; the name on a chip at the bottom left.
Rectangle {
    id: tile

    required property string userId
    required property string label
    required property string initial
    required property bool own
    required property bool showVideo
    required property bool mirrored
    // The page's state: it feeds this tile's view.
    required property QtObject callState
    property real size: 0

    // The own tile's view takes the capture, a peer's its stream.
    // A tile outlives its page's state for a moment while the grid goes.
    function attach() {
        if (!callState)
            return;
        const sink = view.item ? view.item.videoSink : null;
        if (own)
            callState.localSink = sink;
        else
            callState.setPeerSink(userId, sink);
    }

    objectName: own ? "ownTile" : "peerTile"
    width: size
    height: size
    radius: 2 * Theme.unit
    color: Theme.tint(Theme.textOnPrimary, 0.08)
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: label

    Component.onCompleted: attach()
    onUserIdChanged: attach()
    onOwnChanged: attach()

    // The view comes once the engine has started (a view would start it
    // on the UI thread), and in a voice call only once a peer's video shows:
    // a view makes its GL context on the UI thread. Once made it stays.
    readonly property bool viewWanted: callState ? callState.mediaReady && (callState.video || showVideo) : false
    property bool viewMade: false
    onViewWantedChanged: if (viewWanted) viewMade = true

    Loader {
        id: view
        anchors.fill: parent
        active: tile.viewWanted || tile.viewMade
        onLoaded: tile.attach()
        sourceComponent: VideoOutput {
            id: video
            objectName: "tileVideo"
            visible: tile.showVideo
            fillMode: VideoOutput.PreserveAspectCrop
            transform: Scale {
                origin.x: video.width / 2
                xScale: tile.own && tile.mirrored ? -1 : 1
            }
        }
    }

    Rectangle {
        objectName: "tileAvatar"
        anchors.centerIn: parent
        visible: !tile.showVideo
        width: Math.round(tile.size * 0.4)
        height: width
        radius: width / 2
        color: Theme.indigo
        TextLabel {
            objectName: "tileInitial"
            anchors.centerIn: parent
            text: tile.initial
            // The dark look's indigo is pale: a dark letter reads on it.
            color: Theme.dark ? Theme.textOnInverse : Theme.textOnPrimary
            font.pixelSize: Math.max(Theme.bodySize, Math.round(parent.width * 0.45))
            font.weight: Font.DemiBold
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.unit
        width: Math.min(name.implicitWidth + 2 * Theme.unit, tile.width - 2 * Theme.unit)
        height: name.implicitHeight + Theme.unit
        radius: height / 2
        color: Theme.tint(Theme.shade, 0.55)
        TextLabel {
            id: name
            objectName: "tileLabel"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Theme.unit)
            text: tile.label
            elide: Text.ElideRight
            color: Theme.textOnPrimary
            font.pixelSize: Theme.captionSize
        }
    }
}
