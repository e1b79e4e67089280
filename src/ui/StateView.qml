import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Stands in for content that is not there: a spinner while `loading`, the
// `error` text with "Qayta urinish" (which emits `retry`), or `emptyText`
// when `empty`. A failed read is never shown as an empty answer, so the
// error wins over empty; loading wins over both. With none of them it is
// hidden and takes no room.
//
// Given a page's state (a ScreenState) as `source`, it follows that
// state's loading, error and empty, and "Qayta urinish" calls its retry().
ColumnLayout {
    id: view

    property QtObject source: null
    property bool loading: source ? source.loading : false
    property string error: source ? source.error : ""
    property bool empty: source ? source.empty : false
    property string emptyText

    signal retry

    // "loading", "error", "empty" or "".
    readonly property string mode: loading ? "loading" : error !== "" ? "error" : empty ? "empty" : ""

    visible: mode !== ""
    spacing: Theme.unit

    BusyIndicator {
        objectName: "stateLoading"
        Layout.alignment: Qt.AlignHCenter
        visible: view.mode === "loading"
        running: visible
        Accessible.name: "Yuklanmoqda"
    }

    TextLabel {
        objectName: "stateError"
        Layout.fillWidth: true
        visible: view.mode === "error"
        text: view.error
        color: Theme.error
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Button {
        objectName: "stateRetry"
        Layout.alignment: Qt.AlignHCenter
        visible: view.mode === "error"
        text: "Qayta urinish"
        flat: true
        font.capitalization: Font.MixedCase
        Accessible.name: text
        Accessible.description: view.error
        onClicked: {
            if (view.source)
                view.source.retry();
            view.retry();
        }
    }

    TextLabel {
        objectName: "stateEmpty"
        Layout.fillWidth: true
        visible: view.mode === "empty"
        text: view.emptyText
        color: Theme.muted
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
