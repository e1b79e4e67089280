import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Stock

// Chooses one product of the selected point's local catalogue; the page
// closes with the row.
Page {
    id: page


    readonly property alias screenState: state_

    objectName: "productPickerScreen"

    Component.onCompleted: search.forceActiveFocus()

    ProductPickerScreenState {
        id: state_
    }

    header: AppBar {
        title: page.title
        backVisible: true
        AppBarAction {
            objectName: "pickerScan"
            label: "Skaner"
            iconName: "qr_code_scanner"
            onClicked: state_.scan()
        }
    }

    // The local catalogue: while it is read; its empty text belongs to the search below.
    StateView {
        anchors.centerIn: parent
        source: state_
        empty: false
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !state_.loading
        spacing: 0

        TextField {
            id: search
            objectName: "pickerSearch"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            Layout.bottomMargin: 0
            placeholderText: "Nom, artikul yoki shtrix-kod..."
            Accessible.name: "Qidirish"
            leftPadding: 5 * Theme.unit
            onTextEdited: state_.query = text
            // The field shows once the catalogue is read; typing starts there.
            onVisibleChanged: if (visible) forceActiveFocus()
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 1.5 * Theme.unit
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.muted
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.unit
            Layout.rightMargin: Theme.unit
            implicitHeight: filters.implicitHeight
            contentWidth: filters.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            RowLayout {
                id: filters
                spacing: Theme.unit
                ChoiceField {
                    objectName: "groupFilter"
                    Layout.fillWidth: false
                    implicitWidth: 28 * Theme.unit
                    hint: "Guruh"
                    model: ["Barcha guruh"].concat(state_.groups)
                    currentIndex: state_.group === "" ? -1 : state_.groups.indexOf(state_.group) + 1
                    onActivated: index => state_.group = index <= 0 ? "" : state_.groups[index - 1]
                }
                ChoiceField {
                    objectName: "stockFilter"
                    Layout.fillWidth: false
                    implicitWidth: 22 * Theme.unit
                    textRole: "label"
                    valueRole: "value"
                    model: [
                        { "label": "Barcha qoldiq", "value": "ALL" },
                        { "label": "Qoldiqli", "value": "IN" },
                        { "label": "Tugagan", "value": "OUT" }
                    ]
                    currentIndex: indexOfValue(state_.stockFilter)
                    Accessible.name: "Qoldiq"
                    onActivated: state_.stockFilter = currentValue
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 2 * Theme.unit
            Layout.rightMargin: 2 * Theme.unit
            spacing: Theme.unit
            Icon {
                name: "sort"
                size: 2.25 * Theme.unit
                color: Theme.muted
            }
            ChoiceField {
                objectName: "pickerSort"
                Layout.fillWidth: false
                implicitWidth: 18 * Theme.unit
                textRole: "label"
                valueRole: "value"
                model: [
                    { "label": "Nomi", "value": "name" },
                    { "label": "Kodi", "value": "code" },
                    { "label": "Qoldiq", "value": "stock" }
                ]
                currentIndex: indexOfValue(state_.sortKey)
                Accessible.name: "Saralash"
                onActivated: state_.sortKey = currentValue
            }
            AppBarAction {
                objectName: "pickerDirection"
                label: state_.ascending ? "Ozdan ko'pga" : "Ko'pdan ozga"
                iconName: state_.ascending ? "arrow_upward" : "arrow_downward"
                onClicked: state_.toggleDirection()
            }
            Item {
                Layout.fillWidth: true
            }
            Label {
                objectName: "pickerCount"
                text: state_.count + " ta"
                color: Theme.muted
            }
        }

        Divider {}

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Label {
                objectName: "pickerEmpty"
                anchors.centerIn: parent
                visible: state_.count === 0
                text: "Mahsulot topilmadi"
                color: Theme.muted
            }
            ListView {
                id: list
                objectName: "pickerList"
                anchors.fill: parent
                clip: true
                model: state_.rows
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}
                delegate: LocalProductDelegate {
                    showThumb: true
                    onTapped: productIndex => state_.pick(productIndex)
                }
            }
        }
    }
}
