import QtQuick
import Dorvexa.Ui

// Brings a document's new line into view: once the frame has placed the
// card, `flick` scrolls so all of it shows (its focused field above the bar
// under the list). `content` is the column the cards sit in.
Item {
    id: reveal

    property Flickable flick
    property Item content
    // A card waiting for the layout to place it.
    property Item pending: null

    function show(card) {
        pending = card;
        if (Window.window)
            Window.window.update();
    }

    function place(card) {
        const top = card.mapToItem(content, 0, 0).y;
        const bottom = top + card.height + Theme.unit;
        if (top < flick.contentY)
            flick.contentY = top;
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(bottom - flick.height, Math.max(0, content.implicitHeight - flick.height));
    }

    Connections {
        target: reveal.pending ? reveal.Window.window : null
        // After the frame's polish: the card has its place by then.
        function onAfterAnimating() {
            const card = reveal.pending;
            reveal.pending = null;
            if (card)
                reveal.place(card);
        }
    }
}
