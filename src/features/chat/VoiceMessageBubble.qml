import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Dorvexa.Chat
import Dorvexa.Ui

// A voice message played in place, with its own player: several may play
// at once. The player is made at the first tap, once the media stack has
// started, and goes with the bubble.
Row {
    id: voice

    property string url
    // Undefined when the message gives no length.
    property var durationMs
    property color color: Theme.textOnSurface
    property bool playing: false
    // A tap waits for the media stack.
    property bool waiting: false
    property real position: 0
    property real duration: typeof durationMs === "number" ? durationMs : 0
    readonly property real progress: duration >= 1 ? Math.max(0, Math.min(1, position / duration)) : 0
    readonly property string timeText: duration > 0 ? ChatClock.text(position) + " / " + ChatClock.text(duration)
                                                    : ChatClock.text(position)

    // What the player reports.
    function stateReported(state) {
        playing = state === MediaPlayer.PlayingState;
    }
    function lengthReported(ms) {
        if (ms > 0)
            duration = ms;
    }
    function ended() {
        position = 0;
    }
    function toggle() {
        if (playing) {
            player.item.pause();
            return;
        }
        // The player is made once the media stack has started off the UI
        // thread; meanwhile the bubble shows it is getting ready.
        if (!MediaStack.started) {
            waiting = true;
            MediaStack.start();
            return;
        }
        play();
    }
    function play() {
        waiting = false;
        player.active = true;
        player.item.source = Media.imageUrl(url) || url;
        player.item.play();
    }

    objectName: "voiceBubble"
    width: 200
    spacing: Theme.unit

    Connections {
        target: MediaStack
        enabled: voice.waiting

        function onStartedChanged() {
            voice.play();
        }
    }

    Loader {
        id: player
        objectName: "voicePlayer"
        active: false
        sourceComponent: MediaPlayer {
            audioOutput: AudioOutput {}
            onPlaybackStateChanged: voice.stateReported(playbackState)
            onPositionChanged: voice.position = position
            onDurationChanged: voice.lengthReported(duration)
            onMediaStatusChanged: {
                if (mediaStatus === MediaPlayer.EndOfMedia)
                    voice.ended();
            }
        }
    }

    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: playIcon.size
        height: playIcon.size

        Icon {
            id: playIcon
            objectName: "voicePlayIcon"
            anchors.centerIn: parent
            visible: !voice.waiting
            name: voice.playing ? "pause_circle_filled" : "play_circle_filled"
            size: 36
            color: voice.color
            Accessible.ignored: false
            Accessible.role: Accessible.Button
            Accessible.name: voice.playing ? "Pauza" : "Eshitish"

            TapHandler {
                onTapped: voice.toggle()
            }
        }
        Loader {
            anchors.centerIn: parent
            active: voice.waiting
            sourceComponent: BusyIndicator {
                objectName: "voiceSpinner"
                width: playIcon.size
                height: width
                Material.accent: voice.color
            }
        }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: voice.width - 36 - voice.spacing
        spacing: Theme.lineGap

        Rectangle {
            width: parent.width
            height: 3
            color: Theme.tint(voice.color, 0.25)
            Rectangle {
                objectName: "voiceProgress"
                width: parent.width * voice.progress
                height: parent.height
                color: voice.color
            }
        }
        Row {
            spacing: Theme.lineGap
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "mic"
                size: 12
                color: Theme.tint(voice.color, 0.7)
            }
            TextLabel {
                objectName: "voiceTime"
                anchors.verticalCenter: parent.verticalCenter
                text: voice.timeText
                color: Theme.tint(voice.color, 0.8)
                font.pixelSize: Theme.tinySize + 1
            }
        }
    }
}
