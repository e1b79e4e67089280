import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// A sheet that picks one row of a list: a search box on top, the list under
// it, and the result its state (a PickerSheetState with a `query`) chooses.
// Arrow keys in the box walk the list, which scrolls only as far as needed
// to show the highlighted row whole; Enter picks it. `key` names the parts
// for tests: key + "Search", "List", "NotFound".
BottomSheet {
    id: sheet

    required property QtObject picker
    property string key
    property alias placeholderText: search.placeholderText
    property alias delegate: list.delegate
    property string emptyText: "Topilmadi"
    property bool loading: false
    // Arrow keys and Enter in the search box; off, they do what they do in any field.
    property bool keyboard: true
    property alias searchText: search.text
    // Beside the search box (a "Yangi" button) and above the list (a "none" row).
    property alias searchActions: actionRow.data
    property alias listHeader: headerColumn.data

    snapFractions: [0.7]

    Connections {
        target: sheet.picker
        function onChosen(result) {
            sheet.close(result);
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.sheetInset
        Layout.rightMargin: Theme.sheetInset
        spacing: Theme.unit

        SearchField {
            id: search
            objectName: sheet.key + "Search"
            Layout.fillWidth: true
            focus: true
            onTextChanged: sheet.picker.query = text
            Component.onCompleted: forceActiveFocus()
            onStepped: delta => {
                if (sheet.keyboard)
                    sheet.picker.move(delta);
            }
            pick: () => sheet.keyboard && sheet.picker.enter()
        }
        RowLayout {
            id: actionRow
            visible: children.length > 0
            spacing: Theme.unit
        }
    }

    ColumnLayout {
        id: headerColumn
        Layout.fillWidth: true
        visible: children.length > 0
        spacing: Theme.unit
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        StateView {
            objectName: sheet.key + "NotFound"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.sheetInset
            loading: sheet.loading
            // A failed search of the picker's state, with "Qayta urinish".
            error: sheet.picker.error || ""
            empty: sheet.picker.rows.count === 0
            emptyText: sheet.emptyText
            onRetry: sheet.picker.retry()
        }

        ListView {
            id: list
            objectName: sheet.key + "List"
            anchors.fill: parent
            visible: !sheet.loading && sheet.picker.rows.count > 0
            clip: true
            model: sheet.picker.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            function reveal() {
                const target = sheet.picker.scrollTarget(contentY - originY, height, contentHeight);
                if (target < 0)
                    return;
                scroller.to = target + originY;
                scroller.restart();
            }

            NumberAnimation {
                id: scroller
                target: list
                property: "contentY"
                duration: 100
                easing.type: Easing.OutCubic
            }

            Connections {
                target: sheet.picker
                function onHighlightChanged() {
                    list.reveal();
                }
            }
        }
    }
}
