import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// The band atop a money list: a caption over the total, white on a gradient
// from `topColor` to `bottomColor`.
Rectangle {
    id: band

    property string caption
    property string total
    property color topColor: Theme.heroTop
    property color bottomColor: Theme.heroBottom

    objectName: "totalBand"
    Layout.fillWidth: true
    visible: total !== ""
    implicitHeight: totalColumn.implicitHeight + 4 * Theme.unit
    gradient: Gradient {
        GradientStop { position: 0; color: band.topColor }
        GradientStop { position: 1; color: band.bottomColor }
    }
    ColumnLayout {
        id: totalColumn
        anchors.centerIn: parent
        spacing: Theme.lineGap
        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: band.caption
            color: Theme.textOnHero
        }
        TextLabel {
            objectName: "totalText"
            Layout.alignment: Qt.AlignHCenter
            text: band.total
            color: Theme.textOnHero
            font.pixelSize: Theme.headlineSize
            font.bold: true
        }
    }
}
