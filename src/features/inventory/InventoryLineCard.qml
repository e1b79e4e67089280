import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Ui

// One counted product: what the stock says, what was counted, and the
// difference between them.
Pane {
    id: card

    required property int index
    required property string name
    required property string expectedText
    required property string countText
    required property string diffText
    required property int diffSign
    required property bool marked
    required property string stockError

    signal countEdited(string text)
    signal removeClicked
    signal retryStock

    function takeFocus() {
        countField.forceActiveFocus();
    }

    objectName: "inventoryLine_" + index
    padding: Theme.unit
    leftPadding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: card.marked ? Theme.error : Theme.divider
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit

            TextLabel {
                objectName: "lineName"
                Layout.fillWidth: true
                text: card.name
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            LineRemoveButton {
                objectName: "lineRemove"
                onClicked: card.removeClicked()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * Theme.unit

            TextLabel {
                objectName: "lineExpected"
                Layout.fillWidth: true
                visible: card.stockError === ""
                text: card.expectedText
                color: Theme.muted
                elide: Text.ElideRight
            }
            StateView {
                objectName: "lineStock"
                Layout.fillWidth: true
                error: card.stockError
                onRetry: card.retryStock()
            }
            TextLabel {
                text: "Haqiqiy"
                font.pixelSize: Theme.captionSize
                color: card.marked ? Theme.error : countField.activeFocus ? Theme.primary : Theme.muted
            }
            TextField {
                id: countField
                objectName: "lineCount"
                Layout.preferredWidth: 14 * Theme.unit
                topPadding: Theme.unit / 2
                bottomPadding: Theme.unit
                text: card.countText
                selectByMouse: true
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]*([.,][0-9]*)?/
                }
                Material.accent: card.marked ? Theme.error : Theme.primary
                Accessible.name: "Haqiqiy"
                Accessible.description: card.marked ? "Miqdor kiriting" : ""
                onTextEdited: card.countEdited(text)
                // The whole figure is selected so typing replaces it.
                onActiveFocusChanged: {
                    if (activeFocus)
                        Qt.callLater(countField.selectAll);
                    else
                        deselect();
                }
            }
        }

        TextLabel {
            objectName: "lineMissing"
            Layout.alignment: Qt.AlignRight
            visible: card.marked
            text: "Miqdor kiriting"
            font.pixelSize: Theme.captionSize
            color: Theme.error
        }

        TextLabel {
            objectName: "lineDiff"
            Layout.alignment: Qt.AlignRight
            visible: text !== ""
            text: card.diffText
            font.pixelSize: Theme.captionSize
            color: card.diffSign > 0 ? Theme.success : card.diffSign < 0 ? Theme.error : Theme.muted
        }
    }
}
