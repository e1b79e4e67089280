import QtQuick

// A picture cropped to fill its box and clipped to rounded corners (a circle
// with radius = half the side). Shows nothing until the picture has loaded;
// `ready` says when it has.
Item {
    id: root

    property string source
    property real radius: 0
    readonly property bool ready: picture.status === Image.Ready

    Image {
        id: picture
        visible: false
        source: root.source
        asynchronous: true
        sourceSize: Qt.size(2 * Math.max(root.width, 1), 2 * Math.max(root.height, 1))
        onStatusChanged: canvas.requestPaint()
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        visible: root.ready
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const w = picture.implicitWidth, h = picture.implicitHeight;
            if (!root.ready || width <= 0 || height <= 0 || w <= 0 || h <= 0)
                return;
            // The middle of the picture, in the box's proportions.
            const scale = Math.min(w / width, h / height);
            const sw = width * scale, sh = height * scale;
            const r = Math.min(root.radius, width / 2, height / 2);
            ctx.beginPath();
            ctx.roundedRect(0, 0, width, height, r, r);
            ctx.clip();
            ctx.drawImage(picture, (w - sw) / 2, (h - sh) / 2, sw, sh, 0, 0, width, height);
        }
    }
}
