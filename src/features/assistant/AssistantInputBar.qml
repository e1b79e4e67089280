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
            FloatingButton {
                objectName: "removePhotoButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: -Theme.unit / 2
                diameter: 2.5 * Theme.unit
                fill: Theme.inverseSurface
                textOnFill: Theme.textOnInverse
                iconName: "close"
                iconSize: 14
                Accessible.name: "Rasmni olib tashlash"
                onClicked: bar.screenState.removePendingImage()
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
            FloatingButton {
                id: sendButton
                objectName: "sendButton"
                Layout.alignment: Qt.AlignBottom
                diameter: 6 * Theme.unit
                iconName: "send"
                iconSize: 20
                enabled: bar.screenState.canSend
                Accessible.name: "Yuborish"
                onClicked: bar.screenState.send("")
            }
        }
    }
}
