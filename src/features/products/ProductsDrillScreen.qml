import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Products

// The third tab: the organisation's catalogue, searched, sorted and paged by
// its state; owners and administrators select rows for bulk edits.
Page {
    id: page

    objectName: "productsDrillScreen"

    readonly property alias screenState: state_

    ProductsDrillScreenState {
        id: state_
    }

    header: Loader {
        sourceComponent: state_.selecting ? selectionBar : titleBar
    }

    Component {
        id: titleBar
        AppBar {
            title: page.title
            AppBarAction {
                id: menuButton
                objectName: "productsMenu"
                label: "Menyu"
                iconName: "more_vert"
                tipAllowed: !menu.visible
                onClicked: menu.open()
                Menu {
                    id: menu
                    y: menuButton.height
                    // Wide enough for the longest entry, icon included.
                    width: Math.max(implicitWidth, aiItem.visible ? aiItem.implicitWidth : 0)
                    MenuItem {
                        objectName: "exportItem"
                        text: "Excel eksport"
                        onTriggered: state_.exportExcel()
                    }
                    MenuItem {
                        objectName: "importItem"
                        text: "Excel import"
                        visible: state_.canSeeAll
                        height: visible ? implicitHeight : 0
                        onTriggered: state_.importExcel()
                    }
                    MenuItem {
                        id: aiItem
                        objectName: "aiImportItem"
                        text: "AI orqali rasm import"
                        visible: state_.canSeeAll
                        height: visible ? implicitHeight : 0
                        leftPadding: 2 * Theme.unit
                        contentItem: RowLayout {
                            spacing: 1.5 * Theme.unit
                            Icon {
                                name: "auto_awesome"
                                color: Theme.accentBlue
                            }
                            Label {
                                Layout.fillWidth: true
                                text: aiItem.text
                                font: aiItem.font
                            }
                        }
                        onTriggered: state_.openAiImport()
                    }
                }
            }
        }
    }

    Component {
        id: selectionBar
        ToolBar {
            objectName: "selectionBar"
            Material.foreground: Theme.textOnPrimary
            background: Rectangle {
                color: Theme.selectionBar
            }
            RowLayout {
                anchors.fill: parent
                anchors.rightMargin: Theme.unit
                spacing: Theme.unit
                ToolButton {
                    objectName: "exitSelection"
                    Accessible.name: "Tanlashni bekor qilish"
                    onClicked: state_.exitSel()
                    Icon {
                        anchors.centerIn: parent
                        name: "close"
                    }
                }
                TextLabel {
                    objectName: "selectionTitle"
                    Layout.fillWidth: true
                    text: state_.selectedCount + " tanlandi"
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.titleSize
                    elide: Text.ElideRight
                }
                Button {
                    objectName: "selectPage"
                    text: "Sahifani belgilash"
                    flat: true
                    font.capitalization: Font.MixedCase
                    Accessible.name: text
                    onClicked: state_.selectPage()
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TextField {
            id: search
            objectName: "productSearch"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            Layout.bottomMargin: 0
            placeholderText: "Qidirish: nom, artikul, kod, shtrix..."
            Accessible.name: "Qidirish"
            leftPadding: 5 * Theme.unit
            rightPadding: 5 * Theme.unit
            onTextEdited: state_.query = text
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 1.5 * Theme.unit
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: page.Material.hintTextColor
            }
            ToolButton {
                objectName: "clearSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: state_.query !== ""
                Accessible.name: "Tozalash"
                onClicked: {
                    search.clear();
                    state_.query = "";
                }
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                }
            }
        }

        SortBar {
            objectName: "productsSort"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.unit
            Layout.rightMargin: Theme.unit
            options: state_.sortOptions
            value: state_.sortKey
            ascending: state_.ascending
            onChanged: (key, asc) => state_.setSort(key, asc)
        }

        Label {
            objectName: "productsStats"
            Layout.fillWidth: true
            Layout.leftMargin: 2 * Theme.unit
            Layout.rightMargin: 2 * Theme.unit
            Layout.topMargin: Theme.unit
            Layout.bottomMargin: Theme.unit
            text: state_.statsText
            font.weight: Font.DemiBold
            elide: Label.ElideRight
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // A failed server read falls back to the local rows, so an empty
            // list here is an answer.
            StateView {
                objectName: "productsState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                empty: state_.count === 0
                emptyText: "Mahsulot topilmadi"
            }
            ListView {
                id: list
                objectName: "productsList"
                anchors.fill: parent
                // Also when empty, so the empty state can be pulled to reload.
                visible: !state_.loading
                clip: true
                model: state_.rows
                reuseItems: true
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: ProductRowDelegate {
                    width: list.width
                    selecting: state_.selecting
                    onTapped: productId => {
                        if (state_.selecting)
                            state_.toggleSel(productId);
                        else
                            state_.openDetail(productId);
                    }
                    onLongPressed: productId => state_.longPress(productId)
                }
            }
            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
            FloatingButton {
                objectName: "createProduct"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 2 * Theme.unit
                visible: state_.canSeeAll && !state_.selecting
                text: "Mahsulot"
                iconName: "add"
                onClicked: state_.create()
            }
        }

        RowLayout {
            objectName: "pager"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.unit
            Layout.rightMargin: 2 * Theme.unit
            visible: !state_.loading && state_.count > 0
            spacing: Theme.unit

            ToolButton {
                objectName: "prevPage"
                enabled: state_.canPrev
                Accessible.name: "Oldingi sahifa"
                onClicked: state_.prevPage()
                Icon {
                    anchors.centerIn: parent
                    name: "chevron_left"
                }
            }
            Label {
                objectName: "rangeText"
                text: state_.rangeText
            }
            ToolButton {
                objectName: "nextPage"
                enabled: state_.canNext
                Accessible.name: "Keyingi sahifa"
                onClicked: state_.nextPage()
                Icon {
                    anchors.centerIn: parent
                    name: "chevron_right"
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Label {
                objectName: "pageText"
                text: state_.pageText
                font.pixelSize: Theme.captionSize
                color: page.Material.hintTextColor
            }
            ComboBox {
                objectName: "pageSize"
                model: state_.pageSizes
                displayText: state_.pageSize + " ta"
                currentIndex: state_.pageSizes.indexOf(state_.pageSize)
                Accessible.name: "Sahifadagi mahsulotlar soni"
                delegate: MenuItem {
                    required property int modelData
                    width: ListView.view.width
                    text: modelData + " ta"
                }
                onActivated: index => state_.pageSize = state_.pageSizes[index]
            }
        }
    }

    footer: BulkBar {
        visible: state_.selecting && state_.selectedCount > 0
        onGroup: state_.bulkGroup()
        onPrice: state_.bulkPrice()
        onMinStock: state_.bulkMinStock()
        onRemove: state_.bulkDelete()
    }
}
