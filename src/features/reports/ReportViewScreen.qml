import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Reports

// One report as a table: the period (unless the report is a snapshot), the
// columns, rows and totals the server computed, sorted by a heading's tap and
// copied as tab-separated text.
Page {
    id: page

    property string screenTitle
    property string reportKey
    property bool noRange: false
    readonly property alias screenState: state_

    objectName: "reportViewScreen"

    ReportViewScreenState {
        id: state_
        reportKey: page.reportKey
        noRange: page.noRange
    }

    header: AppBar {
        title: page.screenTitle
        backVisible: true

        AppBarAction {
            objectName: "copyButton"
            label: "Nusxalash"
            iconName: "content_copy"
            enabled: state_.canCopy
            onClicked: state_.copy()
        }
        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ReportPeriodBar {
            objectName: "periodBar"
            Layout.fillWidth: true
            visible: !page.noRange
            periodText: state_.periodText
            onClicked: state_.pickRange()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "reportState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 50 * Theme.unit)
                source: state_
                emptyText: "Ma'lumot yo'q"
            }

            ReportTable {
                objectName: "reportContent"
                anchors.fill: parent
                visible: state_.status === "ready"
                tableModel: state_.table
            }
        }
    }
}
