import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Dashboard

// One field over counterparties, products and sales, in three groups.
Page {
    id: page

    // The sales area's opener of the sale sheet, made through the route table.
    property QtObject saleOpener: null

    objectName: "globalSearchScreen"

    GlobalSearchScreenState {
        id: screen
    }

    Component.onCompleted: saleOpener = Qt.createComponent(Routes.urlOf(Routes.SaleOpener)).createObject(page)

    header: ToolBar {
        Material.background: Theme.barSurface
        Material.foreground: Theme.textOnSurface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            anchors.rightMargin: Theme.unit
            spacing: Theme.unit

            AppBarAction {
                objectName: "backButton"
                label: "Orqaga"
                iconName: "arrow_back"
                onClicked: Navigator.maybePop()
            }
            TextField {
                id: field
                objectName: "searchField"
                Layout.fillWidth: true
                placeholderText: "Mahsulot, kontragent, savdo..."
                Accessible.name: placeholderText
                background: null
                selectByMouse: true
                inputMethodHints: Qt.ImhNoPredictiveText
                focus: true
                text: screen.text
                onTextEdited: screen.edited(text)
                Keys.onReturnPressed: screen.submit()
                Keys.onEnterPressed: screen.submit()
                Component.onCompleted: forceActiveFocus()
            }
            AppBarAction {
                objectName: "clearButton"
                visible: screen.text !== ""
                label: "Tozalash"
                iconName: "close"
                onClicked: {
                    screen.clear();
                    field.forceActiveFocus();
                }
            }
            AppBarAction {
                objectName: "scanButton"
                label: "Shtrix-kod skanerlash"
                iconName: "qr_code_scanner"
                onClicked: screen.scan()
            }
        }
    }

    component Header: TextLabel {
        property string title
        property int count
        Layout.fillWidth: true
        Layout.topMargin: 2 * Theme.unit
        Layout.leftMargin: 2 * Theme.unit
        Layout.rightMargin: 2 * Theme.unit
        text: title + " (" + count + ")"
        font.weight: Font.Bold
        color: Theme.muted
    }

    component CreateButton: FilledButton {
        id: create
        objectName: "createProductButton"
        text: screen.createLabel
        onClicked: screen.createProduct()
        // The label may be long: its middle gives way.
        contentItem: RowLayout {
            spacing: Theme.unit
            Icon {
                name: "add"
                size: 20
                color: create.contentColor
            }
            Label {
                Layout.fillWidth: true
                text: screen.createLabel
                color: create.contentColor
                elide: Text.ElideMiddle
            }
        }
    }

    component Badge: Rectangle {
        property alias text: badgeText.text
        property alias textColor: badgeText.color
        property alias iconName: badgeIcon.name
        property alias fontSize: badgeText.font.pixelSize
        implicitWidth: 5 * Theme.unit
        implicitHeight: implicitWidth
        radius: width / 2
        Label {
            id: badgeText
            anchors.centerIn: parent
            width: parent.width - Theme.unit / 2
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            visible: text !== ""
        }
        Icon {
            id: badgeIcon
            anchors.centerIn: parent
            visible: name !== ""
            size: 20
            color: Theme.primary
        }
    }

    StateView {
        objectName: "searchState"
        anchors.centerIn: parent
        width: parent.width - 4 * Theme.unit
        loading: screen.phase === "loading"
        error: screen.phase === "failed" ? "Ma'lumotni yuklab bo'lmadi" : ""
        onRetry: screen.retry()
    }

    TextLabel {
        objectName: "searchHint"
        anchors.centerIn: parent
        visible: screen.phase === "hint"
        text: "Qidirish uchun kamida 2 harf kiriting"
        color: Theme.muted
    }

    ColumnLayout {
        anchors.centerIn: parent
        visible: screen.phase === "empty"
        spacing: 2 * Theme.unit
        TextLabel {
            objectName: "nothingFound"
            Layout.alignment: Qt.AlignHCenter
            text: "Hech narsa topilmadi"
            color: Theme.muted
        }
        Loader {
            Layout.alignment: Qt.AlignHCenter
            active: screen.phase === "empty" && screen.offerCreate
            sourceComponent: CreateButton {}
        }
    }

    Flickable {
        objectName: "searchResults"
        anchors.fill: parent
        visible: screen.phase === "results"
        contentHeight: results.implicitHeight + 3 * Theme.unit
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: results
            width: parent.width
            spacing: 0

            Loader {
                Layout.fillWidth: true
                Layout.margins: 2 * Theme.unit
                active: screen.phase === "results" && screen.offerCreate
                visible: active
                sourceComponent: CreateButton {}
            }

            Header {
                objectName: "partiesHeader"
                visible: screen.partyCount > 0
                title: "Kontragentlar"
                count: screen.partyCount
            }
            Repeater {
                model: screen.parties
                delegate: ListRow {
                    required property int index
                    required property string name
                    required property string initial
                    required property string phone
                    required property string amount
                    required property bool owes
                    objectName: "partyRow"
                    Layout.fillWidth: true
                    title: name
                    subtitle: phone
                    leading: Badge {
                        color: Theme.tint(Theme.primary, 0.15)
                        text: initial
                        textColor: Theme.primary
                    }
                    onClicked: screen.openParty(index)
                    Label {
                        objectName: "partyAmount"
                        visible: amount !== ""
                        text: amount
                        font.weight: Font.DemiBold
                        color: owes ? Theme.error : Theme.warning
                    }
                }
            }

            Header {
                objectName: "productsHeader"
                visible: screen.productCount > 0
                title: "Mahsulotlar"
                count: screen.productCount
            }
            Repeater {
                model: screen.products
                delegate: ListRow {
                    required property int index
                    required property string name
                    required property string detail
                    required property string price
                    required property string stock
                    objectName: "productRow"
                    Layout.fillWidth: true
                    title: name
                    subtitle: detail
                    leading: Badge {
                        color: Theme.tint(Theme.primary, 0.15)
                        iconName: "inventory_2"
                    }
                    onClicked: screen.openProduct(index)
                    ColumnLayout {
                        spacing: 0
                        Label {
                            Layout.alignment: Qt.AlignRight
                            text: price
                            font.weight: Font.DemiBold
                        }
                        Label {
                            objectName: "productStock"
                            Layout.alignment: Qt.AlignRight
                            text: "qoldiq: " + stock
                            font.pixelSize: Theme.tinySize + 1
                            color: Theme.muted
                        }
                    }
                }
            }

            Header {
                objectName: "salesHeader"
                visible: screen.saleCount > 0
                title: "Savdolar"
                count: screen.saleCount
            }
            Repeater {
                model: screen.sales
                delegate: ListRow {
                    required property int index
                    required property string number
                    required property string total
                    required property string detail
                    objectName: "saleRow"
                    Layout.fillWidth: true
                    title: total
                    subtitle: detail
                    chevron: true
                    leading: Badge {
                        color: Theme.tint(Theme.info, 0.15)
                        text: number
                        textColor: Theme.info
                        fontSize: Theme.tinySize + 1
                    }
                    // The results stay as they are after the sale changes.
                    onClicked: page.saleOpener.open(screen.saleIdAt(index), screen.canModify)
                }
            }
        }
    }
}
