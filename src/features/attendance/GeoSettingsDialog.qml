import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Attendance

// The organisation's geolocation attendance: on or off, the workplace point
// (taken from this computer's position) and the radius of its circle.
// Closes with true on "Saqlash"; the form holds the values.
DialogFrame {
    id: dialog

    property GeoSettingsForm form: null

    objectName: "geoSettingsDialog"
    title: "Geo-davomat"

    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(fields.implicitHeight, 60 * Theme.unit)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: fields
            width: parent.width
            spacing: Theme.unit

            TextLabel {
                Layout.fillWidth: true
                text: "Xodim ishxona doirasiga kirganda botga «Ishga keldingizmi?», chiqib ketganda «Ishdan ketyapsizmi?» so'rovi boradi. Davomat faqat tugma bosilganda yoziladi."
                wrapMode: Text.Wrap
                font.pixelSize: Theme.captionSize
                color: Theme.muted
            }
            Switch {
                objectName: "geoSwitch"
                Layout.fillWidth: true
                text: "Yoqilgan"
                checked: dialog.form ? dialog.form.enabled : false
                Accessible.name: text
                onToggled: if (dialog.form) dialog.form.enabled = checked
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 2 * Theme.unit
                Icon {
                    name: "place"
                    color: Theme.primary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    TextLabel {
                        objectName: "geoPoint"
                        Layout.fillWidth: true
                        text: dialog.form ? dialog.form.pointText : ""
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        text: "Ishxona nuqtasi"
                        font.pixelSize: Theme.captionSize
                        color: Theme.muted
                    }
                }
            }
            Button {
                id: locate
                objectName: "locateButton"
                Layout.fillWidth: true
                flat: true
                enabled: dialog.form ? !dialog.form.busy : false
                Accessible.name: "Shu yerni ishxona deb belgilash"
                onClicked: dialog.form.locate()
                background: Rectangle {
                    implicitHeight: Theme.fieldHeight
                    radius: Theme.radius
                    color: locate.hovered ? Theme.tint(Theme.primary, 0.06) : "transparent"
                    border.width: 1
                    border.color: locate.enabled ? Theme.outline : Theme.disabled
                }
                contentItem: RowLayout {
                    spacing: Theme.unit
                    Item {
                        Layout.fillWidth: true
                    }
                    Icon {
                        visible: !(dialog.form && dialog.form.busy)
                        name: "gps_fixed"
                        color: locate.enabled ? Theme.primary : Theme.disabled
                    }
                    BusyIndicator {
                        objectName: "locateBusy"
                        visible: dialog.form ? dialog.form.busy : false
                        running: visible
                        implicitWidth: 2 * Theme.unit
                        implicitHeight: 2 * Theme.unit
                        padding: 0
                    }
                    TextLabel {
                        text: "Shu yerni ishxona deb belgilash"
                        color: locate.enabled ? Theme.primary : Theme.disabled
                        font.weight: Font.Medium
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
            }
            FormField {
                objectName: "radiusField"
                label: "Doira radiusi (metr)"
                helperText: "20…5000"
                kind: "number"
                text: dialog.form ? dialog.form.radiusText : ""
                onEdited: text => { if (dialog.form) dialog.form.radiusText = text; }
            }
        }
    }

    confirmLabel: "Saqlash"
    onConfirmed: Navigator.pop(true)
}
