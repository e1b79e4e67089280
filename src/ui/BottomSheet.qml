import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// A modal sheet from the bottom of the window, opened as a navigator route:
// `Navigator.push(url, properties, Navigator.Sheet)` from QML, or
// `co_await navigator.push(url, properties, Navigator::Sheet)` from C++.
// Its height snaps to the fractions of the window the caller gives
// (`snapFractions: [0.6, 0.9]`; one fraction is a fixed height; none: as
// tall as its content). Dragging the handle moves it between them; dragged
// below half the lowest it closes.
// close(result) ends the route with that result.
Pane {
    id: sheet

    property var snapFractions: [0.6, 0.9]
    property int snapIndex: 0
    property string title
    // The route frame closes the sheet on a tap outside unless this is false.
    property bool closesOnScrim: true
    default property alias content: body.data

    // The room the route frame gives it, and the handle's drag so far.
    readonly property real room: parent ? parent.height : 0
    property real dragOffset: 0
    // Moves between stops are animated; the first height is not, so the
    // route frame sees it at once.
    property bool animated: false
    readonly property bool fitsContent: snapFractions.length === 0
    readonly property real snappedHeight: fitsContent ? Math.min(room * 0.9, implicitHeight)
                                                      : room * snapFractions[Math.min(snapIndex, snapFractions.length - 1)]

    function close(result) {
        Navigator.pop(result);
    }
    function snapTo(index) {
        animated = true;
        dragOffset = 0;
        snapIndex = Math.max(0, Math.min(index, snapFractions.length - 1));
    }
    // Where a drag that ended at `h` pixels settles: the nearest fraction, or
    // closed when below half the lowest.
    function settle(h) {
        const lowest = fitsContent ? snappedHeight : room * snapFractions[0];
        if (h < lowest / 2 && closesOnScrim) {
            dragOffset = 0;
            Navigator.maybePop();
            return;
        }
        let best = 0;
        for (let i = 1; i < snapFractions.length; ++i) {
            if (Math.abs(room * snapFractions[i] - h) < Math.abs(room * snapFractions[best] - h))
                best = i;
        }
        snapTo(best);
    }

    objectName: "bottomSheet"
    height: Math.max(0, Math.min(room, snappedHeight - dragOffset))
    padding: 0
    topPadding: 0
    bottomPadding: Theme.pagePadding
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Behavior on height {
        enabled: sheet.animated && !drag.active
        NumberAnimation {
            duration: 150
            easing.type: Easing.OutCubic
        }
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLarge
        // Only the top corners are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "sheetHandle"
            Layout.fillWidth: true
            implicitHeight: 3 * Theme.unit

            Rectangle {
                anchors.centerIn: parent
                width: 4 * Theme.unit
                height: 4
                radius: 2
                color: Theme.outline
            }

            DragHandler {
                id: drag
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onTranslationChanged: if (active) sheet.dragOffset = translation.y
                onActiveChanged: if (!active) sheet.settle(sheet.snappedHeight - sheet.dragOffset)
            }
        }

        TextLabel {
            objectName: "sheetTitle"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pagePadding
            Layout.rightMargin: Theme.pagePadding
            Layout.bottomMargin: Theme.unit
            visible: text !== ""
            text: sheet.title
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
            elide: Text.ElideRight
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.unit
        }
    }
}
