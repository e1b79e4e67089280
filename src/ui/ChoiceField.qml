import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A drop-down with an optional caption above it. Plain texts, or entries
// named through `textRole`/`valueRole`; `hint` shows while nothing is
// chosen, `chosen` hands the picked entry's value (its text without a
// `valueRole`). The caption lives inside the box, so the box keeps its
// object name, model and index for whoever finds it.
ComboBox {
    id: box

    property string label
    property string hint

    signal chosen(var value)

    readonly property real captionSpace: label !== "" ? caption.implicitHeight + Theme.lineGap : 0

    Layout.fillWidth: true
    topInset: 6 + captionSpace
    topPadding: padding + captionSpace
    displayText: currentIndex < 0 ? hint : currentText
    Accessible.name: label !== "" ? label : hint
    onActivated: index => box.chosen(valueRole !== "" ? currentValue : currentText)

    delegate: ItemDelegate {
        id: entry
        required property int index

        width: ListView.view ? ListView.view.width : implicitWidth
        highlighted: box.highlightedIndex === index
        hoverEnabled: box.hoverEnabled
        background: RowBackground {
            control: entry
        }
        contentItem: TextLabel {
            text: box.textAt(entry.index)
            elide: Text.ElideRight
            maximumLineCount: 1
            color: entry.index === box.currentIndex ? Theme.primary : Theme.textOnSurface
        }
    }

    // The text inside only shows the choice: the box takes the focus.
    Binding {
        target: box.contentItem
        property: "activeFocusOnTab"
        value: false
    }

    TextLabel {
        id: caption
        objectName: "choiceLabel"
        visible: box.label !== ""
        text: box.label
        font.pixelSize: Theme.captionSize
        color: Theme.muted
    }
}
