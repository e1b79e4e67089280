import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Counterparties
import Dorvexa.Ui

// Picks a customer among the counterparties (suppliers left out), or makes
// a new one; closes with the customer, or with nothing.
Pane {
    id: dialog

    objectName: "customerPicker"
    implicitWidth: 60 * Theme.unit
    implicitHeight: 70 * Theme.unit
    padding: 2 * Theme.unit
    Accessible.role: Accessible.Dialog
    Accessible.name: "Mijoz tanlash"

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radius
    }

    CustomerPickerState {
        id: picker
        onChosen: customer => Navigator.pop(customer)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit

            SearchField {
                id: search
                objectName: "customerSearch"
                Layout.fillWidth: true
                focus: true
                placeholderText: "Mijoz ismi yoki telefoni"
                onTextChanged: picker.query = text
                Component.onCompleted: forceActiveFocus()
                onStepped: delta => picker.moveSel(delta)
                pick: () => picker.enter()
            }

            FilledButton {
                objectName: "newCustomer"
                text: "Yangi"
                iconName: "person_add"
                onClicked: picker.createNew()
            }
        }

        ProgressBar {
            objectName: "customerLoading"
            Layout.fillWidth: true
            visible: picker.loading
            indeterminate: true
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The bar above shows a search running; this the failed or empty answer.
            StateView {
                objectName: "customerNotFound"
                anchors.centerIn: parent
                width: parent.width
                source: picker
                loading: false
                emptyText: "Mijoz topilmadi"
            }

            ListView {
                id: list
                objectName: "customerList"
                anchors.fill: parent
                visible: picker.rows.count > 0 && picker.error === ""
                clip: true
                model: picker.rows
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                function reveal() {
                    if (!visible || height <= 0)
                        return;
                    const target = picker.scrollTarget(contentY - originY, height, contentHeight);
                    if (target < 0)
                        return;
                    scroller.to = target + originY;
                    scroller.restart();
                }

                NumberAnimation {
                    id: scroller
                    target: list
                    property: "contentY"
                    duration: 120
                    easing.type: Easing.OutCubic
                }

                Connections {
                    target: picker
                    function onSelectedChanged() {
                        list.reveal();
                    }
                }

                delegate: CustomerRow {
                    width: ListView.view.width
                    height: picker.rowHeight
                    selected: index === picker.selected
                    onClicked: picker.choose(index)
                }
            }
        }

        Divider {}

        Button {
            objectName: "cancelPicker"
            Layout.alignment: Qt.AlignRight
            flat: true
            text: "Bekor qilish"
            Accessible.name: text
            onClicked: Navigator.pop()
        }
    }
}
