import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Receiving
import Dorvexa.Ui

// The document's supplier with the balance between us; a tap picks another.
ItemDelegate {
    id: card

    required property ReceivingScreenState screenState

    objectName: "supplierCard"
    padding: 2 * Theme.unit
    Accessible.name: screenState.supplierName
    onClicked: screenState.pickSupplier()
    background: Rectangle {
        radius: Theme.radius
        color: card.hovered ? Theme.surfaceVariant : Theme.surface
        border.color: Theme.divider
    }
    contentItem: RowLayout {
        spacing: 2 * Theme.unit
        Icon {
            name: "local_shipping"
            size: 24
            color: Theme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "supplierName"
                Layout.fillWidth: true
                text: card.screenState.supplierName
                color: card.screenState.hasSupplier ? Theme.textOnSurface : Theme.muted
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            TextLabel {
                objectName: "supplierBalance"
                visible: text !== ""
                text: card.screenState.supplierBalanceText
                color: card.screenState.supplierBalance > 0 ? Theme.success : Theme.error
                font.weight: Font.DemiBold
                font.pixelSize: Theme.captionSize
            }
        }
        Icon {
            name: "chevron_right"
            size: 24
            color: Theme.muted
        }
    }
}
