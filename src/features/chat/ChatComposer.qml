import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Chat
import Dorvexa.Ui

// The bottom of a conversation: the 2 px line while media uploads, then the
// recording bar while a voice recording is locked, else the input bar
// (attach, the text or the recording hint, send or the record button).
ColumnLayout {
    id: composer

    required property ChatConversationScreenState screenState
    readonly property bool holding: screenState.recording && !screenState.locked

    spacing: 0

    ProgressBar {
        objectName: "uploadLine"
        Layout.fillWidth: true
        implicitHeight: 2
        visible: composer.screenState.uploading
        indeterminate: true
    }

    Pane {
        objectName: "composer"
        Layout.fillWidth: true
        padding: Theme.unit
        Material.background: Theme.barSurface

        // One child, so the pane takes the height of the bar on show.
        Item {
            anchors.fill: parent
            implicitWidth: composer.screenState.locked ? recordingBar.implicitWidth : inputBar.implicitWidth
            implicitHeight: composer.screenState.locked ? recordingBar.implicitHeight : inputBar.implicitHeight

            // The locked recording: cancel, the time, send.
            RowLayout {
                id: recordingBar
                objectName: "recordingBar"
                anchors.fill: parent
                visible: composer.screenState.locked
                spacing: Theme.unit

                AppBarAction {
                    objectName: "cancelRecordingButton"
                    label: "Bekor qilish"
                    iconName: "delete"
                    iconColor: Theme.error
                    onClicked: composer.screenState.cancelRecording()
                }
                Icon {
                    name: "lock"
                    size: 16
                    color: Theme.error
                }
                TextLabel {
                    objectName: "recordingTime"
                    Layout.fillWidth: true
                    text: "Yozilyapti  " + composer.screenState.elapsedText
                    font.weight: Font.Medium
                }
                FloatingButton {
                    objectName: "sendRecordingButton"
                    diameter: 46
                    iconName: "send"
                    Accessible.name: "Yuborish"
                    ToolTip.text: "Yuborish"
                    ToolTip.visible: hovered
                    onClicked: composer.screenState.sendRecording()
                }
            }

            RowLayout {
                id: inputBar
                objectName: "inputBar"
                anchors.fill: parent
                visible: !composer.screenState.locked
                spacing: Theme.unit

                AppBarAction {
                    objectName: "attachButton"
                    label: "Media"
                    iconName: "attach_file"
                    enabled: !composer.screenState.uploading && !composer.holding && !composer.screenState.preparing
                    onClicked: composer.screenState.pickMedia()
                }

                // While a held recording runs: the time and how to lock it.
                RowLayout {
                    objectName: "recordingHint"
                    Layout.fillWidth: true
                    visible: composer.holding
                    spacing: Theme.unit
                    Rectangle {
                        width: Theme.unit
                        height: Theme.unit
                        radius: width / 2
                        color: Theme.error
                    }
                    TextLabel {
                        objectName: "hintTime"
                        text: composer.screenState.elapsedText
                        font.weight: Font.Medium
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        text: "↑ Qulflash uchun tepaga suring"
                        color: Theme.muted
                        font.pixelSize: Theme.captionSize
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }

                ScrollView {
                    Layout.fillWidth: true
                    Layout.maximumHeight: field.font.pixelSize * 4 * 1.6 + 2 * Theme.unit
                    visible: !composer.holding
                    TextArea {
                        id: field

                        objectName: "messageField"
                        placeholderText: "Xabar yozing..."
                        text: composer.screenState.draft
                        wrapMode: TextEdit.Wrap
                        Accessible.name: placeholderText
                        onTextChanged: composer.screenState.editDraft(text)
                        // Enter sends; Shift+Enter starts a new line.
                        Keys.onPressed: event => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                    && !(event.modifiers & Qt.ShiftModifier)) {
                                event.accepted = true;
                                composer.screenState.send();
                            }
                        }
                    }
                }
                // As large as the record button it stands in for.
                FloatingButton {
                    objectName: "sendButton"
                    visible: composer.screenState.canSend && !composer.screenState.recording
                    diameter: 46
                    iconName: "send"
                    Accessible.name: "Yuborish"
                    onClicked: composer.screenState.send()
                    // A long press schedules the text instead.
                    onPressAndHold: composer.screenState.scheduleDraft()
                }
                Rectangle {
                    id: recordButton

                    property real pressY: 0
                    property bool held: false

                    objectName: "recordButton"
                    visible: !composer.screenState.canSend || composer.screenState.recording
                    implicitWidth: 46
                    implicitHeight: 46
                    radius: 23
                    color: composer.screenState.recording ? Theme.error : Theme.primary
                    Accessible.role: Accessible.Button
                    Accessible.name: composer.screenState.recordMode === "video" ? "Video yozish" : "Ovoz yozish"

                    Icon {
                        id: recordIcon
                        objectName: "recordIcon"
                        anchors.centerIn: parent
                        visible: !composer.screenState.preparing
                        name: composer.screenState.recordMode === "video" ? "camera_front" : "mic"
                        color: Theme.textOnPrimary
                    }
                    // While the recording gets ready (the media stack starting
                    // the first time, the microphone opening).
                    Loader {
                        anchors.centerIn: parent
                        active: composer.screenState.preparing
                        sourceComponent: BusyIndicator {
                            objectName: "recordSpinner"
                            width: recordIcon.size + Theme.unit / 2
                            height: width
                            Material.accent: Theme.textOnPrimary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        pressAndHoldInterval: 400
                        onPressed: mouse => {
                            recordButton.pressY = mouse.y;
                            recordButton.held = false;
                        }
                        onPressAndHold: {
                            recordButton.held = true;
                            composer.screenState.holdStarted();
                        }
                        onPositionChanged: mouse => {
                            if (recordButton.held)
                                composer.screenState.holdMoved(recordButton.pressY - mouse.y);
                        }
                        onReleased: {
                            if (recordButton.held)
                                composer.screenState.holdReleased();
                            recordButton.held = false;
                        }
                        onClicked: {
                            if (!composer.screenState.uploading)
                                composer.screenState.toggleRecordMode();
                        }
                    }
                }
            }
        }
    }
}
