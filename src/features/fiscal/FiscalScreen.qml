import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Fiscal
import Dorvexa.Ui

// The fiscal module's connection settings and a test of the local agent.
Page {
    id: page

    objectName: "fiscalScreen"

    header: AppBar {
        title: "Soliq (fiskal) integratsiya"
        backVisible: true
    }

    FiscalScreenState {
        id: fiscal
    }

    // One settings field; `index` is its place in the state's values.
    component SettingField: FormField {
        required property int index

        Layout.fillWidth: true
        Layout.bottomMargin: 1.5 * Theme.unit
        text: fiscal.values[index]
        onEdited: text => fiscal.setValue(index, text)
    }

    // The stored values are read from this computer: loading is all there is to show.
    StateView {
        objectName: "fiscalState"
        anchors.centerIn: parent
        loading: fiscal.loading
    }

    // Made once the stored values are in, so each field starts from them.
    Loader {
        anchors.fill: parent
        active: !fiscal.loading
        sourceComponent: form
    }

    Component {
        id: form

        ScrollView {
            id: scroll

            ColumnLayout {
                x: 2 * Theme.unit
                y: 2 * Theme.unit
                width: scroll.availableWidth - 4 * Theme.unit
                spacing: 0

                TextLabel {
                    objectName: "fiscalNote"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 2 * Theme.unit
                    text: "Fiskal modul sozlamalari. «Test ulanish» — soliq agenti (" + fiscal.serviceHost
                          + ") shu kompyuterda ishlayotganini tekshiradi."
                    wrapMode: Text.Wrap
                    color: Theme.muted
                }

                SettingField {
                    objectName: "baseField"
                    index: 0
                    label: "API bazasi (URL)"
                }
                SettingField {
                    objectName: "stirField"
                    index: 1
                    label: "STIR"
                }
                SettingField {
                    objectName: "keyField"
                    index: 2
                    label: "Maxfiy kalit"
                    kind: "password"
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 1.5 * Theme.unit

                    SettingField {
                        objectName: "hostField"
                        Layout.preferredWidth: 1
                        index: 5
                        label: "Fiskal server host"
                    }
                    SettingField {
                        objectName: "portField"
                        Layout.preferredWidth: 1
                        index: 6
                        label: "Port"
                    }
                }
                SettingField {
                    objectName: "moduleField"
                    index: 3
                    label: "Fiskal modul seriyasi"
                }
                SettingField {
                    objectName: "terminalField"
                    index: 4
                    label: "Terminal seriyasi"
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 2 * Theme.unit
                    spacing: 1.5 * Theme.unit

                    IconLabelButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Saqlash"
                        iconName: "save"
                        outlined: true
                        enabled: !fiscal.testing
                        onClicked: fiscal.save()
                    }
                    FilledButton {
                        objectName: "testButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Test ulanish"
                        iconName: "network_check"
                        busy: fiscal.testing
                        onClicked: fiscal.test()
                    }
                }

                Rectangle {
                    objectName: "resultBox"
                    Layout.fillWidth: true
                    Layout.topMargin: 2 * Theme.unit
                    Layout.bottomMargin: 2 * Theme.unit
                    visible: fiscal.result !== ""
                    implicitHeight: resultText.implicitHeight + 3 * Theme.unit
                    radius: Theme.radius
                    color: Theme.consoleSurface

                    TextEdit {
                        id: resultText
                        objectName: "resultText"
                        anchors.fill: parent
                        anchors.margins: 1.5 * Theme.unit
                        text: fiscal.result
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: Theme.consoleText
                        selectionColor: Theme.primary
                        font.family: Theme.monoFamily
                        font.pixelSize: Theme.captionSize
                        Accessible.name: "Test natijasi"
                    }
                }
            }
        }
    }
}
