import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// The product form, for a new product or the one `productId` names. Closes
// with true after a save, with the saved product's id beside it when the
// back office gave one; any other way out gives no result.
Page {
    id: page

    property string initialName
    property string initialBarcode
    property string initialImagePath
    property string productId

    objectName: "productCreateScreen"

    header: AppBar {
        title: form.title
        backVisible: true
    }

    ProductCreateScreenState {
        id: form
        initialName: page.initialName
        initialBarcode: page.initialBarcode
        initialImagePath: page.initialImagePath
        productId: page.productId
        onFinished: result => Navigator.pop(result && form.savedId !== ""
                                            ? ({ "saved": true, "productId": form.savedId }) : result)
    }

    StateView {
        objectName: "formState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: form
        error: form.loadError
        empty: false
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        visible: !form.loading && form.loadError === ""
        contentWidth: availableWidth

        ColumnLayout {
            x: Theme.pagePadding
            width: scroll.availableWidth - 2 * Theme.pagePadding
            spacing: 2 * Theme.unit

            Item {
                Layout.preferredHeight: Theme.unit
            }

            ProductImageBox {
                Layout.alignment: Qt.AlignHCenter
                form: form
            }

            FormField {
                id: nameField
                objectName: "nameField"
                label: "Nomi *"
                text: form.name
                onEdited: text => form.name = text
                Component.onCompleted: forceActiveFocus()
            }

            RowLayout {
                spacing: 2 * Theme.unit
                FormField {
                    objectName: "articleField"
                    label: "Artikul"
                    text: form.article
                    onEdited: text => form.article = text
                }
                FormField {
                    objectName: "productNumberField"
                    label: "Tartib raqami (bo'sh=avto)"
                    text: form.productNumber
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    inputMethodHints: Qt.ImhDigitsOnly
                    onEdited: text => form.productNumber = text
                }
            }

            BarcodeSection {
                form: form
            }

            PriceRow {
                objectName: "buyPriceRow"
                label: "Sotib olish narxi"
                value: form.buyPrice
                error: form.badFields.indexOf("buyPrice") >= 0
                currencies: form.currencies
                currencyIndex: form.buyCurrencyIndex
                currencyShown: form.currencyError === ""
                onValueEdited: text => form.buyPrice = text
                onCurrencyPicked: code => form.buyCurrency = code
            }
            PriceRow {
                objectName: "salePriceRow"
                label: "Sotish narxi"
                value: form.salePrice
                error: form.badFields.indexOf("salePrice") >= 0
                currencies: form.currencies
                currencyIndex: form.saleCurrencyIndex
                currencyShown: form.currencyError === ""
                onValueEdited: text => form.salePrice = text
                onCurrencyPicked: code => form.saleCurrency = code
            }
            StateView {
                objectName: "currencyFailed"
                Layout.fillWidth: true
                error: form.currencyError
                onRetry: form.retryCurrencies()
            }

            RowLayout {
                spacing: 2 * Theme.unit
                FormField {
                    objectName: "unitField"
                    label: "Birlik"
                    text: form.unit
                    onEdited: text => form.unit = text
                }
                FormField {
                    objectName: "minStockField"
                    label: "Min. qoldiq"
                    kind: "number"
                    text: form.minStock
                    errorText: form.badFields.indexOf("minStock") >= 0 ? "Son noto'g'ri" : ""
                    onEdited: text => form.minStock = text
                }
                FormField {
                    objectName: "weightField"
                    label: "Og'irlik (kg)"
                    kind: "number"
                    text: form.weight
                    errorText: form.badFields.indexOf("weight") >= 0 ? "Son noto'g'ri" : ""
                    onEdited: text => form.weight = text
                }
            }

            ChoiceField {
                objectName: "groupBox"
                label: "Guruh"
                model: form.groups
                textRole: "text"
                valueRole: "value"
                currentIndex: form.groupIndex
                onActivated: index => form.pickGroup(index)
            }

            PickField {
                objectName: "countryField"
                label: "Ishlab chiqarilgan mamlakat"
                value: form.countryText
                onClicked: form.pickCountry()
            }
            PickField {
                objectName: "supplierField"
                label: "Yetkazib beruvchi"
                value: form.supplierName
                onClicked: form.pickSupplier()
            }

            FormField {
                objectName: "descriptionField"
                label: "Tavsif"
                kind: "multiline"
                text: form.description
                onEdited: text => form.description = text
            }

            Card {
                objectName: "stockCard"
                Layout.fillWidth: true
                visible: form.hasStock
                padding: 1.5 * Theme.unit
                radius: Theme.radiusSmall
                fill: Theme.surfaceVariant
                outlined: false
                RowLayout {
                    anchors.fill: parent
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.lineGap
                        TextLabel {
                            text: "Ombordagi qoldiq"
                            font.weight: Font.Medium
                        }
                        TextLabel {
                            Layout.fillWidth: true
                            text: "O'zgartirib bo'lmaydi — kirim orqali"
                            font.pixelSize: Theme.captionSize
                            color: Theme.muted
                            wrapMode: Text.Wrap
                        }
                    }
                    TextLabel {
                        objectName: "stockText"
                        text: form.stockText
                        font.bold: true
                    }
                }
            }

            TextLabel {
                Layout.fillWidth: true
                text: "Qoldiq «Kirim (qabul)» orqali kiritiladi."
                font.pixelSize: Theme.captionSize
                color: Theme.muted
                wrapMode: Text.Wrap
            }

            FilledButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                text: "Saqlash"
                iconName: "save"
                busy: form.saving
                onClicked: form.save()
            }

            Item {
                Layout.preferredHeight: Theme.pagePadding
            }
        }
    }
}
