import QtQuick

// A picture cropped to fill its box and clipped to rounded corners (a circle
// with radius = half the side). Shows nothing until the picture has loaded;
// `ready` says when it has.
Item {
    id: root

    property string source
    property real radius: 0
    readonly property bool ready: picture.status === Image.Ready && canvas.loaded

    // Reads the picture and its size once. The canvas draws from its own
    // handle on the same cached copy: handed an Image item it would read the
    // address again and draw nothing if that read were not done yet.
    Image {
        id: picture
        visible: false
        source: root.source
        asynchronous: true
        onSourceChanged: share()
        onStatusChanged: share()
        onImplicitWidthChanged: canvas.requestPaint()
        onImplicitHeightChanged: canvas.requestPaint()

        function share() {
            if (status === Image.Ready && source != "")
                canvas.loadImage(source);
            canvas.loaded = status === Image.Ready && source != "" && canvas.isImageLoaded(source);
        }
    }

    Canvas {
        id: canvas

        property bool loaded: false

        anchors.fill: parent
        visible: root.ready
        onImageLoaded: loaded = picture.status === Image.Ready && isImageLoaded(picture.source)
        onVisibleChanged: if (visible) requestPaint()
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
            ctx.drawImage(picture.source, (w - sw) / 2, (h - sh) / 2, sw, sh, 0, 0, width, height);
        }
    }
}
