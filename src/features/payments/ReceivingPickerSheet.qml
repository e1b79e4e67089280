import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Payments
import Dorvexa.Ui

// Picks one of the receivings it is given; closes with its id.
PickerSheet {
    id: sheet

    property var receivings: []
    // They could not be read: the sheet shows the error and reads them again.
    property bool failed: false

    objectName: "receivingPicker"
    key: "receiving"
    placeholderText: "Kirim raqami yoki yetkazuvchi..."
    picker: picker_
    loading: picker_.loading

    ReceivingPickerState {
        id: picker_
        receivings: sheet.receivings
        failed: sheet.failed
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        required property string number
        required property string title
        required property string subtitle

        objectName: "receivingRow"
        width: ListView.view.width
        height: picker_.rowHeight
        Accessible.name: title
        onClicked: picker_.choose(index)
        background: Rectangle {
            color: Theme.primary
            opacity: row.index === picker_.highlight ? 0.16 : (row.hovered ? 0.08 : 0)
            Divider {
                atFoot: true
            }
        }
        contentItem: RowLayout {
            spacing: 1.5 * Theme.unit
            Rectangle {
                implicitWidth: 5 * Theme.unit
                implicitHeight: 5 * Theme.unit
                radius: width / 2
                color: Theme.tint(Theme.primary, 0.18)
                TextLabel {
                    anchors.centerIn: parent
                    width: parent.width - Theme.unit / 2
                    horizontalAlignment: Text.AlignHCenter
                    text: row.number
                    font.pixelSize: Theme.captionSize
                    font.bold: true
                    elide: Text.ElideRight
                    color: Theme.primary
                }
            }
            TitleColumn {
                title: row.title
                subtitle: row.subtitle
                subtitleSize: Theme.smallSize
                subtitleName: "receivingSubtitle"
            }
        }
    }
}
