import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Carts

// One product of the local catalogue: picture, codes, prices, stock, what
// the active cart already holds, and a quantity to put in it.
BottomSheet {
    id: sheet

    property var product

    readonly property alias sheetState: state_

    objectName: "productDetailSheet"
    snapFractions: [0.6, 0.92]

    ProductDetailState {
        id: state_
        product: sheet.product
        onCloseRequested: result => sheet.close(result)
    }

    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentHeight: column.implicitHeight + 2 * Theme.unit
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding
            spacing: 0

            Item {
                objectName: "detailPicture"
                Layout.fillWidth: true
                implicitHeight: shown.visible ? shown.boxHeight : 12.5 * Theme.unit

                // Read once for its status and proportions; drawn with round
                // corners at the size that fits the box.
                Image {
                    id: picture
                    readonly property real ratio: implicitHeight > 0 ? implicitWidth / implicitHeight : 1
                    visible: false
                    source: state_.imageUrl
                    asynchronous: true
                }
                RoundedImage {
                    id: shown
                    objectName: "detailImage"
                    readonly property real boxHeight: 22.5 * Theme.unit
                    anchors.centerIn: parent
                    width: Math.min(parent.width, boxHeight * picture.ratio)
                    height: width / picture.ratio
                    radius: 1.5 * Theme.unit
                    visible: picture.source != "" && picture.status !== Image.Error
                    source: picture.status === Image.Ready ? picture.source : ""
                }
                Icon {
                    objectName: "detailIcon"
                    anchors.centerIn: parent
                    visible: !shown.visible
                    name: "inventory_2"
                    size: 12.5 * Theme.unit
                    color: Material.color(Material.Indigo)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 1.5 * Theme.unit
                Layout.bottomMargin: Theme.unit
                spacing: Theme.unit

                TextLabel {
                    objectName: "detailName"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: state_.name
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Bold
                }
                AppBarAction {
                    objectName: "detailEditButton"
                    visible: state_.canEdit
                    label: "Tahrirlash"
                    iconName: "edit"
                    iconColor: Theme.primary
                    onClicked: state_.edit()
                }
            }

            Repeater {
                model: state_.rows
                delegate: RowLayout {
                    required property var modelData
                    objectName: "detailRow"
                    Layout.fillWidth: true
                    Layout.topMargin: 0.375 * Theme.unit
                    Layout.bottomMargin: 0.375 * Theme.unit
                    spacing: 2 * Theme.unit
                    Label {
                        text: modelData.label
                        color: Theme.muted
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: modelData.value
                        elide: Text.ElideRight
                        font.weight: Font.DemiBold
                        color: modelData.tone === "good" ? Theme.success
                             : modelData.tone === "bad" ? Theme.error : Theme.textOnSurface
                    }
                }
            }
        }
    }

    // The quantity and the button stay in view however far the details scroll.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.pagePadding
        spacing: 0

        Divider {
            Layout.topMargin: 1.5 * Theme.unit
            Layout.bottomMargin: 1.5 * Theme.unit
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit

            Label {
                Layout.rightMargin: 0.5 * Theme.unit
                text: "Miqdor:"
                font.pixelSize: Theme.subtitleSize
            }
            AppBarAction {
                objectName: "qtyMinus"
                label: "Kamaytirish"
                iconName: "remove_circle_outline"
                onClicked: state_.minus()
            }
            TextField {
                objectName: "qtyField"
                Layout.preferredWidth: 10 * Theme.unit
                horizontalAlignment: TextInput.AlignHCenter
                text: state_.qtyText
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9.,]*/
                }
                Accessible.name: "Miqdor"
                onTextEdited: state_.qtyText = text
            }
            AppBarAction {
                objectName: "qtyPlus"
                label: "Ko'paytirish"
                iconName: "add_circle_outline"
                onClicked: state_.plus()
            }
            Item {
                Layout.fillWidth: true
            }
        }

        FilledButton {
            id: addButton
            objectName: "addToCartButton"
            Layout.fillWidth: true
            Layout.topMargin: 2 * Theme.unit
            text: state_.addText
            iconName: "add_shopping_cart"
            enabled: state_.canAdd
            onClicked: state_.addToCart()
        }
    }
}
