import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// The product's picture: the one picked, else the stored one, else a
// placeholder. A tap picks another; the red mark removes a picked one.
Item {
    id: box

    required property ProductCreateScreenState form
    readonly property string shown: form.pickedImage !== "" ? Media.fileUrl(form.pickedImage)
                                                             : Media.imageUrl(form.imageUrl)

    objectName: "imageBox"
    implicitWidth: 132
    implicitHeight: 132

    AbstractButton {
        id: tap
        objectName: "pickImageButton"
        anchors.fill: parent
        anchors.margins: 0.75 * Theme.unit
        focusPolicy: Qt.StrongFocus
        Accessible.name: box.shown !== "" ? "Almashtirish" : "Rasm"
        onClicked: box.form.pickImage()

        background: Rectangle {
            radius: 12
            color: Theme.placeholderSurface
            border.width: tap.visualFocus ? 2 : 0
            border.color: Theme.primary
        }
        contentItem: Item {
            RoundedImage {
                anchors.fill: parent
                radius: 12
                source: box.shown
            }
            Column {
                anchors.centerIn: parent
                visible: box.shown === ""
                spacing: 0.75 * Theme.unit
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "add_a_photo"
                    size: 32
                    color: Theme.placeholderIcon
                }
                TextLabel {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Rasm"
                    color: Theme.placeholderIcon
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: Theme.lineGap
                visible: box.shown !== ""
                radius: 8
                color: Theme.shade
                opacity: 0.55
                width: badge.implicitWidth + 12
                height: badge.implicitHeight + 4
            }
            TextLabel {
                id: badge
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: Theme.unit
                anchors.bottomMargin: Theme.unit / 2
                visible: box.shown !== ""
                text: "Almashtirish"
                font.pixelSize: Theme.tinySize
                color: Theme.textOnPrimary
            }
        }
    }

    FloatingButton {
        objectName: "removeImageButton"
        x: box.width - width / 2 - 6 - 4 + 4
        y: 6 - 4 - height / 2 + 4
        diameter: 20
        danger: true
        iconName: "close"
        iconSize: 16
        visible: box.form.imageRemovable
        Accessible.name: "Rasmni olib tashlash"
        onClicked: box.form.removeImage()
    }
}
