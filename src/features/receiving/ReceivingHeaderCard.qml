import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Receiving
import Dorvexa.Ui

// The document's header: number, date and time, warehouse, legal entity,
// who accepted the goods, currency, who enters it, and a comment.
Pane {
    id: card

    required property ReceivingScreenState screenState

    objectName: "receivingHeader"
    padding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
    }

    // A read-only caption and value.
    component MiniInfo: ColumnLayout {
        property string caption
        property string value
        Layout.fillWidth: true
        spacing: Theme.lineGap
        TextLabel {
            text: parent.caption
            font.pixelSize: Theme.captionSize
            color: Theme.muted
        }
        TextLabel {
            Layout.fillWidth: true
            text: parent.value
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * Theme.unit
            DocumentNumberField {
                Layout.preferredWidth: 1
                text: card.screenState.number
                note: card.screenState.numberNote
                onEdited: text => card.screenState.setNumber(text)
            }
            FormField {
                objectName: "dateField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Sana / vaqt"
                iconName: "event"
                readOnly: true
                text: card.screenState.dateText
                TapHandler {
                    onTapped: card.screenState.pickDateTime()
                }
                Keys.onSpacePressed: card.screenState.pickDateTime()
            }
        }

        // A list that could not be read shows why, with "Qayta urinish", in
        // place of its drop-down.
        DocumentChoiceField {
            objectName: "warehouseBox"
            visible: card.screenState.warehouseError === ""
            label: "Ombor"
            model: card.screenState.warehouses
            currentIndex: card.screenState.warehouseIndex
            onChosen: id => card.screenState.chooseWarehouse(id)
        }
        StateView {
            objectName: "warehouseFailed"
            Layout.fillWidth: true
            error: card.screenState.warehouseError
            onRetry: card.screenState.retryLists()
        }
        DocumentChoiceField {
            objectName: "legalEntityBox"
            visible: count > 0
            label: "Tashkilot"
            model: card.screenState.legalEntities
            currentIndex: card.screenState.legalEntityIndex
            onChosen: id => card.screenState.chooseLegalEntity(id)
        }
        StateView {
            objectName: "legalEntityFailed"
            Layout.fillWidth: true
            error: card.screenState.legalEntityError
            onRetry: card.screenState.retryLists()
        }
        DocumentChoiceField {
            objectName: "acceptedByBox"
            visible: count > 0
            label: "Qabul qiluvchi"
            model: card.screenState.users
            currentIndex: card.screenState.acceptedByIndex
            onChosen: id => card.screenState.chooseAcceptedBy(id)
        }
        StateView {
            objectName: "acceptedByFailed"
            Layout.fillWidth: true
            error: card.screenState.usersError
            onRetry: card.screenState.retryLists()
        }
        StateView {
            objectName: "currencyFailed"
            Layout.fillWidth: true
            error: card.screenState.currencyError
            onRetry: card.screenState.retryLists()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * Theme.unit
            DocumentChoiceField {
                id: currencyBox
                objectName: "currencyBox"
                Layout.preferredWidth: 1
                visible: count >= 2
                label: "Valyuta"
                model: card.screenState.currencies
                currentIndex: card.screenState.currencyIndex
                onChosen: id => card.screenState.onCurrencyChanged(id)
            }
            MiniInfo {
                objectName: "currencyInfo"
                Layout.preferredWidth: 1
                Layout.topMargin: 2 * Theme.unit
                visible: !currencyBox.visible && card.screenState.currencyError === ""
                caption: "Valyuta"
                value: card.screenState.currencyLabel
            }
            MiniInfo {
                objectName: "enteredBy"
                Layout.preferredWidth: 1
                Layout.topMargin: 2 * Theme.unit
                caption: "Kirituvchi"
                value: card.screenState.enteredBy
            }
        }

        FormField {
            objectName: "commentField"
            Layout.topMargin: Theme.unit
            label: "Izoh"
            placeholderText: "Ixtiyoriy izoh..."
            iconName: "notes"
            kind: "multiline"
            text: card.screenState.comment
            onEdited: text => card.screenState.setComment(text)
        }
    }
}
