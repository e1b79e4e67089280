import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One product on the label page: whether it is printed, what it is, and how
// many labels it gets.
Pane {
    id: card

    required property int index
    required property string name
    required property string subtitle
    required property bool selected
    required property string countText

    signal selectToggled(bool selected)
    signal countEdited(string text)

    objectName: "labelRow_" + index
    padding: Theme.unit
    Material.elevation: 1

    RowLayout {
        anchors.fill: parent
        spacing: Theme.unit

        CheckBox {
            objectName: "rowCheck"
            checked: card.selected
            Accessible.name: card.name
            onToggled: card.selectToggled(checked)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap

            Label {
                Layout.fillWidth: true
                text: card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Theme.rowTitleSize
            }
            Label {
                Layout.fillWidth: true
                text: card.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.smallSize
                color: card.Material.secondaryTextColor
            }
        }
        TextField {
            objectName: "countField"
            Layout.preferredWidth: 9 * Theme.unit
            placeholderText: "Soni"
            text: card.countText
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 3
            validator: RegularExpressionValidator {
                regularExpression: /[0-9]{0,3}/
            }
            Accessible.name: "Soni"
            onTextEdited: card.countEdited(text)
        }
    }
}
