import QtQuick
import QtQuick.Controls
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// The list of a picker sheet: follows the state's highlight, scrolling only
// as far as needed to show the highlighted row whole.
ListView {
    id: list

    required property var sheetState

    clip: true
    model: sheetState.rows
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    function reveal() {
        const target = sheetState.scrollTarget(contentY - originY, height, contentHeight);
        if (target < 0)
            return;
        scroller.to = target + originY;
        scroller.restart();
    }

    NumberAnimation {
        id: scroller
        target: list
        property: "contentY"
        duration: 100
        easing.type: Easing.OutCubic
    }

    Connections {
        target: list.sheetState
        function onHighlightChanged() {
            list.reveal();
        }
    }
}
