import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Receiving
import Dorvexa.Ui

// The organisation's receivings: searched by the server, filtered by
// supplier and payment and sorted here. A row opens the editor; a long
// press offers the editor or labels; the scan button reads invoice photos.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "receivingListScreen"

    ReceivingListScreenState {
        id: state_
    }

    header: AppBar {
        title: "Kirimlar"
        backVisible: true

        AppBarAction {
            objectName: "scanButton"
            label: "Nakladnoy skanerlash (AI)"
            iconName: "document_scanner"
            onClicked: state_.scan()
        }
        AppBarAction {
            objectName: "resetButton"
            visible: state_.canReset
            label: "Asliga qaytarish"
            iconName: "restart_alt"
            onClicked: state_.reset()
        }
        AppBarAction {
            objectName: "refreshButton"
            label: "Yangilash"
            iconName: "refresh"
            onClicked: state_.reload()
        }
    }

    // A labelled drop-down over plain texts.
    component Choice: ComboBox {
        id: box
        property string hint
        flat: true
        Layout.preferredWidth: 28 * Theme.unit
        displayText: currentIndex < 0 ? hint : currentText
        Accessible.name: hint
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "filterBar"
            Layout.fillWidth: true
            Layout.margins: Theme.pagePadding
            Layout.bottomMargin: Theme.unit
            visible: state_.loadedOnce
            spacing: Theme.unit

            FormField {
                objectName: "searchField"
                Layout.fillWidth: true
                placeholderText: "Raqam, yetkazib beruvchi yoki mahsulot..."
                iconName: "search"
                text: state_.search
                onEdited: text => state_.search = text
            }

            Flickable {
                Layout.fillWidth: true
                implicitHeight: filters.implicitHeight
                contentWidth: filters.implicitWidth
                clip: true
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds

                RowLayout {
                    id: filters
                    spacing: Theme.sheetInset

                    Choice {
                        objectName: "supplierFilter"
                        hint: "Yetkazib beruvchi"
                        model: state_.supplierChoices
                        currentIndex: state_.supplier === "" ? -1 : state_.supplierChoices.indexOf(state_.supplier)
                        onActivated: index => state_.supplier = index <= 0 ? "" : state_.supplierChoices[index]
                    }
                    Choice {
                        objectName: "payFilter"
                        readonly property var keys: ["ALL", "PAID", "PARTIAL", "UNPAID"]
                        hint: "To'lov"
                        model: ["Barcha to'lov", "To'langan", "Qisman", "To'lanmagan"]
                        currentIndex: keys.indexOf(state_.payFilter)
                        onActivated: index => state_.payFilter = keys[index]
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.unit
                Icon {
                    name: "sort"
                    size: 18
                    color: Theme.muted
                }
                Choice {
                    objectName: "sortField"
                    readonly property var keys: ["date", "number", "total"]
                    hint: "Saralash"
                    Layout.preferredWidth: 18 * Theme.unit
                    model: ["Sana", "Raqam", "Summa"]
                    currentIndex: keys.indexOf(state_.sortField)
                    onActivated: index => state_.sortField = keys[index]
                }
                AppBarAction {
                    objectName: "sortDirection"
                    label: state_.ascending ? "Ozdan ko'pga" : "Ko'pdan ozga"
                    iconName: state_.ascending ? "arrow_upward" : "arrow_downward"
                    iconSize: 20
                    onClicked: state_.ascending = !state_.ascending
                }
                Item {
                    Layout.fillWidth: true
                }
                TextLabel {
                    objectName: "countText"
                    text: state_.countText
                    color: Theme.muted
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: state_.loadedOnce
            implicitHeight: 1
            color: Theme.divider
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "receivingListState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                emptyText: "Kirimlar topilmadi"
            }

            ListView {
                id: list
                objectName: "receivingList"
                anchors.fill: parent
                visible: state_.status === "ready"
                clip: true
                model: state_.rows
                ScrollBar.vertical: ScrollBar {}
                // Room for the last row above the "Kirim" button.
                footer: Item {
                    width: list.width
                    height: 10 * Theme.unit
                }

                delegate: ReceivingListItem {
                    width: list.width
                    onClicked: state_.openRow(index)
                    onPressAndHold: state_.rowMenu(index)
                }
            }

            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }
    }

    FloatingButton {
        objectName: "createButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.pagePadding
        text: "Kirim"
        iconName: "add"
        Accessible.name: text
        onClicked: state_.openCreate()
    }
}
