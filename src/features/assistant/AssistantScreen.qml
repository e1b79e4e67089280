import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Assistant
import Dorvexa.Core
import Dorvexa.Ui

// A conversation with the back office's AI assistant: questions typed,
// dictated or with a photo; its replies and the actions it proposes.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "assistantScreen"

    AssistantScreenState {
        id: state_
        onScrollDown: scrollTimer.restart()
    }

    header: AppBar {
        title: "AI Yordamchi"
        centerTitle: true
        backVisible: true

        AppBarAction {
            objectName: "clearButton"
            visible: state_.hasMessages
            label: "Suhbatni tozalash"
            iconName: "delete_outline"
            onClicked: state_.clearHistory()
        }
    }

    // After the new bubble is laid out.
    Timer {
        id: scrollTimer
        interval: 0
        onTriggered: {
            if (!list.visible || list.count === 0)
                return;
            scrollAnimation.from = list.contentY;
            list.positionViewAtEnd();
            scrollAnimation.to = list.contentY;
            list.contentY = scrollAnimation.from;
            scrollAnimation.restart();
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: 250
        easing.type: Easing.OutCubic
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            objectName: "conversation"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: state_.hasMessages
            clip: true
            model: state_.messages
            spacing: Theme.unit
            topMargin: Theme.pagePadding
            bottomMargin: Theme.pagePadding
            ScrollBar.vertical: ScrollBar {}

            delegate: AssistantBubble {
                width: ListView.view.width
                maxBubbleWidth: page.width * 0.8
            }
        }

        AssistantEmptyView {
            objectName: "emptyView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !state_.hasMessages
            chipsEnabled: state_.canSend
            onAsk: text => state_.send(text)
        }

        RowLayout {
            objectName: "thinkingRow"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pagePadding
            Layout.rightMargin: Theme.pagePadding
            Layout.bottomMargin: Theme.unit
            visible: state_.busy
            spacing: Theme.unit

            BusyIndicator {
                implicitWidth: 3 * Theme.unit
                implicitHeight: 3 * Theme.unit
                running: state_.busy
            }
            TextLabel {
                Layout.fillWidth: true
                text: "AI o'ylayapti..."
                color: Theme.muted
            }
        }

        AssistantInputBar {
            objectName: "inputBar"
            Layout.fillWidth: true
            screenState: state_
        }
    }
}
