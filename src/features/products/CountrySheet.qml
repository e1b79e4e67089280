import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// Picks the country of origin; closes with its code, or "" for none.
BottomSheet {
    id: sheet

    objectName: "countrySheet"
    title: "Ishlab chiqarilgan mamlakat"
    snapFractions: [0.7]

    CountrySheetState {
        id: countries
        onChosen: result => sheet.close(result)
    }

    TextField {
        id: search
        objectName: "countrySearch"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        focus: true
        placeholderText: "Mamlakat qidirish..."
        leftPadding: 5 * Theme.unit
        selectByMouse: true
        Accessible.name: placeholderText
        onTextChanged: countries.query = text
        Component.onCompleted: forceActiveFocus()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Down) {
                countries.move(1);
                event.accepted = true;
            } else if (event.key === Qt.Key_Up) {
                countries.move(-1);
                event.accepted = true;
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = countries.enter();
            }
        }

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: Theme.unit
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: Theme.muted
        }
    }

    ListRow {
        objectName: "noCountry"
        Layout.fillWidth: true
        iconName: "clear"
        title: "— Tanlanmagan —"
        onClicked: countries.choose(-1)
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        TextLabel {
            objectName: "countryNotFound"
            anchors.centerIn: parent
            visible: countries.rows.count === 0
            text: "Topilmadi"
            color: Theme.muted
        }

        PickerList {
            objectName: "countryList"
            anchors.fill: parent
            visible: countries.rows.count > 0
            sheetState: countries

            delegate: ItemDelegate {
                id: row
                required property int index
                required property string code
                required property string name

                width: ListView.view.width
                height: countries.rowHeight
                Accessible.name: name
                onClicked: countries.choose(index)
                background: Rectangle {
                    color: Theme.primary
                    opacity: row.index === countries.highlight ? 0.4 : (row.hovered ? 0.08 : 0)
                }
                contentItem: RowLayout {
                    TextLabel {
                        Layout.fillWidth: true
                        text: row.name
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        text: row.code
                        color: Theme.muted
                    }
                }
            }
        }
    }
}
