import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Counterparties

// The fourth tab: customers and suppliers with their balances, searched and
// filtered here; a row opens the counterparty, a long press edits it.
Page {
    id: page

    objectName: "counterpartiesScreen"

    readonly property alias screenState: state_

    CounterpartiesScreenState {
        id: state_
    }

    header: AppBar {
        title: "Kontragentlar"
        AppBarAction {
            objectName: "refreshCounterparties"
            label: "Yangilash"
            iconName: "refresh"
            onClicked: state_.reload()
        }
        AppBarAction {
            id: menuButton
            objectName: "counterpartiesMenu"
            label: "Menyu"
            iconName: "more_vert"
            tipAllowed: !menu.visible
            onClicked: menu.open()
            Menu {
                id: menu
                y: menuButton.height
                MenuItem {
                    objectName: "exportItem"
                    text: "Excel/CSV eksport"
                    onTriggered: state_.exportExcel()
                }
                MenuItem {
                    objectName: "importItem"
                    text: "Excel/CSV import"
                    visible: state_.canImport
                    height: visible ? implicitHeight : 0
                    onTriggered: state_.importExcel()
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        // The band, the filter and the rows only of a list read: a failed
        // read shows the error alone, with no sum or count.
        visible: !state_.loading && state_.error === ""

        Rectangle {
            objectName: "debtBand"
            Layout.fillWidth: true
            implicitHeight: band.implicitHeight + 2 * Theme.unit
            color: Theme.tint(Theme.error, Theme.dark ? 0.18 : 0.08)
            Row {
                id: band
                anchors.verticalCenter: parent.verticalCenter
                x: 2 * Theme.unit
                spacing: 0
                TextLabel {
                    text: "Bizga jami qarz: "
                }
                TextLabel {
                    objectName: "debtTotal"
                    text: state_.totalText
                    color: Theme.error
                    font.weight: Font.Bold
                }
            }
        }

        SearchField {
            objectName: "counterpartySearch"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            placeholderText: "Ism yoki telefon..."
            onTextChanged: state_.query = text
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 2 * Theme.unit
            Layout.rightMargin: 2 * Theme.unit
            Layout.bottomMargin: Theme.unit
            Chip {
                objectName: "debtorsChip"
                text: "Faqat qarzdorlar"
                checked: state_.debtorsOnly
                onClicked: state_.debtorsOnly = !state_.debtorsOnly
            }
            Item {
                Layout.fillWidth: true
            }
            TextLabel {
                objectName: "shownCount"
                text: state_.countText
                color: Theme.muted
            }
        }

        Divider {}

        ListView {
            id: list
            objectName: "counterpartyList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: state_.error === ""
            clip: true
            model: state_.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // Room for the floating button under the last row.
            footer: Item {
                height: 10 * Theme.unit
            }
            delegate: CounterpartyRowDelegate {
                width: ListView.view.width
                onClicked: state_.openDetail(index)
                onPressAndHold: state_.edit(index)
            }
        }
    }

    StateView {
        objectName: "counterpartiesState"
        anchors.centerIn: parent
        width: parent.width
        source: state_
        emptyText: "Topilmadi"
    }

    FloatingButton {
        objectName: "newCounterparty"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2 * Theme.unit
        text: "Yangi"
        iconName: "person_add"
        // One write at a time: the button waits for the answer.
        busy: state_.saving
        onClicked: state_.create()
    }
}
