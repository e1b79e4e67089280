import QtQuick
import QtQuick.Controls
import QtMultimedia
import Dorvexa.Chat
import Dorvexa.Ui

// A voice message played in place, with its own player: several may play
// at once. The player is made at the first tap and goes with the bubble.
Row {
    id: voice

    property string url
    // Undefined when the message gives no length.
    property var durationMs
    property color color: Theme.textOnSurface
    property bool playing: false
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
        player.active = true;
        player.item.source = Media.imageUrl(url) || url;
        player.item.play();
    }

    objectName: "voiceBubble"
    width: 200
    spacing: Theme.unit

    Loader {
        id: player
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

    Icon {
        objectName: "voicePlayIcon"
        anchors.verticalCenter: parent.verticalCenter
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
