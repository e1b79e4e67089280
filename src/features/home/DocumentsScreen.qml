import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The second tab: the organisation's documents and reports.
Page {
    objectName: "documentsScreen"
    header: AppBar {
        title: "Hujjatlar"
    }
}
