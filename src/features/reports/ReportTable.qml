import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.Ui
import Dorvexa.Reports

// The report's headings over its cells, scrolling both ways. Each column is
// as wide as its widest text, and the columns share what room is left over,
// so a narrow report spans a wide window; a heading's tap sorts by it.
Item {
    id: root

    property ReportTableModel tableModel

    readonly property int cellPadding: 1.5 * Theme.unit
    // The widest text of each column, measured once per change of the table.
    property var naturalWidths: []
    readonly property real naturalTotal: naturalWidths.reduce((sum, w) => sum + w, 0)

    function measure() {
        const widths = [];
        const count = root.tableModel ? root.tableModel.columnCount() : 0;
        for (let column = 0; column < count; ++column)
            widths.push(Math.ceil(boldMetrics.advanceWidth(root.tableModel.widestText(column)))
                        + 2 * root.cellPadding);
        root.naturalWidths = widths;
        cells.forceLayout();
    }

    function widthOf(column) {
        const natural = root.naturalWidths[column] || 0;
        if (root.naturalTotal <= 0 || root.naturalTotal >= cells.width)
            return natural;
        return Math.floor(natural * cells.width / root.naturalTotal);
    }

    onTableModelChanged: measure()
    Component.onCompleted: measure()

    Connections {
        target: root.tableModel
        function onModelReset() {
            root.measure();
        }
    }

    FontMetrics {
        id: boldMetrics
        font.pixelSize: Theme.bodySize
        font.bold: true
    }

    HorizontalHeaderView {
        id: headings
        objectName: "reportHeadings"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        syncView: cells
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        delegate: ItemDelegate {
            id: heading
            objectName: "reportHeading" + column
            implicitHeight: 5 * Theme.unit
            hoverEnabled: true
            padding: 0
            Accessible.name: model.display
            onClicked: root.tableModel.sortBy(column)

            background: Rectangle {
                color: heading.hovered ? Theme.tint(Theme.primary, 0.12) : Theme.surfaceVariant
                Divider {
                    atFoot: true
                }
            }
            contentItem: Row {
                layoutDirection: root.tableModel.isNumeric(column) ? Qt.RightToLeft : Qt.LeftToRight
                leftPadding: root.cellPadding
                rightPadding: root.cellPadding
                spacing: Theme.lineGap

                TextLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.display
                    font.pixelSize: Theme.bodySize
                    font.bold: true
                }
                Icon {
                    objectName: "sortArrow"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.tableModel.sortColumn === column
                    name: root.tableModel.ascending ? "arrow_upward" : "arrow_downward"
                    size: 2 * Theme.unit
                    color: Theme.primary
                }
            }
        }
    }

    TableView {
        id: cells
        objectName: "reportCells"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: headings.bottom
        anchors.bottom: parent.bottom
        clip: true
        model: root.tableModel
        boundsBehavior: Flickable.StopAtBounds
        columnWidthProvider: column => root.widthOf(column)
        onWidthChanged: forceLayout()
        ScrollBar.horizontal: ScrollBar {}
        ScrollBar.vertical: ScrollBar {}

        delegate: Rectangle {
            required property string display
            required property bool numeric
            required property bool bold
            required property string tone
            required property bool totals

            implicitHeight: 5 * Theme.unit
            color: totals ? Theme.tint(Theme.primaryContainer, 0.4) : Theme.surface

            TextLabel {
                anchors.fill: parent
                leftPadding: root.cellPadding
                rightPadding: root.cellPadding
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: parent.numeric ? Text.AlignRight : Text.AlignLeft
                text: parent.display
                elide: Text.ElideRight
                font.pixelSize: Theme.bodySize
                font.bold: parent.bold
                color: parent.tone === "good" ? Theme.success
                     : parent.tone === "warn" ? Theme.warning
                     : parent.tone === "other" ? Theme.muted
                     : Theme.textOnSurface
            }
            Divider {
                atFoot: true
            }
        }
    }
}
