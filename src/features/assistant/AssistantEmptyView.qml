import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// No conversation yet: what the assistant answers, and five questions to
// start with.
Item {
    id: view

    property bool chipsEnabled: true

    signal ask(string text)

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.pagePadding, 60 * Theme.unit)
        spacing: Theme.unit

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "auto_awesome"
            size: 64
            color: Theme.primary
        }
        TextLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "AI Yordamchi"
            font.pixelSize: Theme.titleSize
            font.weight: Font.DemiBold
        }
        TextLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Savdo, qoldiq, qarz va kassa haqida tabiiy tilda so'rang"
            color: Theme.muted
        }
        Flow {
            objectName: "suggestions"
            Layout.fillWidth: true
            Layout.topMargin: 2 * Theme.unit
            spacing: Theme.unit

            Repeater {
                model: ["Bugun qancha savdo bo'ldi?", "Qaysi tovarlar kam qoldi?", "Kim qarzdor?",
                    "Kassada qancha pul bor?", "Oylik savdo qancha?"]

                Chip {
                    required property string modelData
                    objectName: "suggestion"
                    text: modelData
                    enabled: view.chipsEnabled
                    onClicked: view.ask(modelData)
                }
            }
        }
    }
}
