import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Sales
import Dorvexa.Ui

// Corrects one sale: its lines, payment type and customer. Closes with true
// after a save; back leaves without one.
Page {
    id: page

    // The sale map as the sale sheet holds it.
    property var sale

    objectName: "saleEditScreen"

    header: AppBar {
        title: saleEditor.title
        backVisible: true
    }

    SaleEditScreenState {
        id: saleEditor
        sale: page.sale
        onFinished: saved => Navigator.pop(saved)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                x: Theme.pagePadding
                width: scroll.availableWidth - 2 * Theme.pagePadding
                spacing: 0

                Item {
                    Layout.preferredHeight: Theme.pagePadding
                }

                Card {
                    Layout.fillWidth: true
                    padding: 0
                    clip: true

                    ListRow {
                        objectName: "customerCard"
                        width: parent.width
                        iconName: "person"
                        title: saleEditor.customerName
                        chevron: true
                        onClicked: saleEditor.pickCustomer()
                    }
                }

                // CARD and MIXED are kept, but no choice names them: blank.
                ChoiceField {
                    objectName: "paymentSelector"
                    Layout.topMargin: Theme.unit
                    Layout.bottomMargin: Theme.unit
                    label: "To'lov usuli"
                    model: saleEditor.payTexts
                    currentIndex: saleEditor.payIndex
                    onActivated: index => saleEditor.choosePayment(index)
                }

                TextLabel {
                    Layout.topMargin: Theme.unit
                    text: "Mahsulotlar"
                    font.weight: Font.Bold
                    font.pixelSize: Theme.subtitleSize
                }

                Item {
                    Layout.preferredHeight: 0.75 * Theme.unit
                }

                Repeater {
                    model: saleEditor.lines
                    delegate: SaleEditLineCard {
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.unit
                        editor: saleEditor
                    }
                }

                FilledButton {
                    objectName: "addProductButton"
                    Layout.topMargin: Theme.unit
                    fill: Theme.surface
                    textOnFill: Theme.primary
                    text: "Mahsulot qo'shish"
                    iconName: "add"
                    onClicked: saleEditor.addProduct()
                }

                Item {
                    Layout.preferredHeight: Theme.pagePadding
                }
            }
        }

        Pane {
            objectName: "bottomBar"
            Layout.fillWidth: true
            Material.background: Theme.barSurface
            Material.elevation: 4
            padding: Theme.unit

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.unit
                anchors.rightMargin: Theme.unit
                spacing: 2 * Theme.unit

                TextLabel {
                    objectName: "totalText"
                    Layout.fillWidth: true
                    text: "Jami: " + Fmt.moneySpaced(saleEditor.total) + " so'm"
                    font.weight: Font.Bold
                    font.pixelSize: Theme.headingSize
                    elide: Text.ElideRight
                }

                FilledButton {
                    objectName: "saveButton"
                    text: "Saqlash"
                    iconName: "save"
                    busy: saleEditor.saving
                    onClicked: saleEditor.save()
                }
            }
        }
    }
}
