import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Assistant
import Dorvexa.Ui

// The photo waiting for the next question, then attach, microphone, the
// question field (Enter asks, Shift+Enter starts a new line) and send.
// Attach, microphone and send rest while the assistant answers; the field
// and the photo's close button do not.
Pane {
    id: bar

    required property AssistantScreenState screenState

    padding: Theme.unit
    Material.elevation: 2
    background: Rectangle {
        color: Theme.barSurface
        Rectangle {
            width: parent.width
            height: Theme.hairline
            color: Theme.divider
        }
    }

    // Puts the page's text into the box without a binding the box could break.
    function showText() {
        if (box.text !== bar.screenState.input)
            box.text = bar.screenState.input;
    }

    FontMetrics {
        id: lines
        font: box.font
    }

    Connections {
        target: bar.screenState
        function onInputChanged() {
            bar.showText();
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.unit

        Item {
            objectName: "pendingPreview"
            visible: bar.screenState.pendingImage !== ""
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            Layout.leftMargin: Theme.unit

            RoundedImage {
                anchors.fill: parent
                source: bar.screenState.pendingImageUrl
                radius: Theme.radius
            }
            RoundButton {
                objectName: "removePhotoButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: -Theme.unit
                implicitWidth: 3 * Theme.unit
                implicitHeight: 3 * Theme.unit
                padding: 0
                Accessible.name: "Rasmni olib tashlash"
                Material.background: Theme.inverseSurface
                onClicked: bar.screenState.removePendingImage()

                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 14
                    color: Theme.textOnInverse
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit / 2

            AppBarAction {
                objectName: "attachButton"
                Layout.alignment: Qt.AlignBottom
                label: "Rasm biriktirish"
                iconName: "add_photo_alternate"
                enabled: !bar.screenState.busy
                onClicked: bar.screenState.pickImage()
            }
            AppBarAction {
                objectName: "micButton"
                Layout.alignment: Qt.AlignBottom
                visible: bar.screenState.speechAvailable
                label: bar.screenState.listening ? "To'xtatish" : "Ovozli kirish"
                iconName: bar.screenState.listening ? "mic" : "mic_none"
                iconColor: !enabled ? Theme.disabled : bar.screenState.listening ? Theme.error : Material.foreground
                enabled: !bar.screenState.busy
                onClicked: bar.screenState.toggleMic()
            }
            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                // One to four lines, then it scrolls.
                Layout.maximumHeight: 4 * lines.lineSpacing + box.topPadding + box.bottomPadding

                TextArea {
                    id: box
                    objectName: "questionField"
                    placeholderText: "Savolingizni yozing..."
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    focus: true
                    Accessible.name: placeholderText
                    Component.onCompleted: bar.showText()
                    onTextChanged: {
                        if (text === bar.screenState.input)
                            return;
                        bar.screenState.setInput(text);
                        bar.showText();
                    }
                    Keys.onPressed: event => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && !(event.modifiers & Qt.ShiftModifier)) {
                            event.accepted = true;
                            bar.screenState.send("");
                        }
                    }
                }
            }
            RoundButton {
                id: sendButton
                objectName: "sendButton"
                Layout.alignment: Qt.AlignBottom
                implicitWidth: 6 * Theme.unit
                implicitHeight: 6 * Theme.unit
                enabled: bar.screenState.canSend
                Accessible.name: "Yuborish"
                onClicked: bar.screenState.send("")

                // Filled with the primary colour, grey while it rests.
                background: Rectangle {
                    radius: width / 2
                    color: sendButton.enabled ? Theme.primary : Theme.placeholderSurface
                    opacity: sendButton.down ? 0.8 : 1
                }
                contentItem: Icon {
                    name: "send"
                    size: 20
                    color: sendButton.enabled ? Theme.textOnPrimary : Theme.disabled
                }
            }
        }
    }
}
