import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ai
import Dorvexa.Core
import Dorvexa.Ui

// Products from photos through the back office's recognition: one product
// from its photo, many from a photo of a supplier's list, or photos attached
// to the products they show.
Page {
    id: page

    objectName: "aiImportScreen"

    header: AppBar {
        title: "AI orqali rasm import"
        backVisible: true
    }

    AiImportScreenState {
        id: state_
    }

    component EntryCard: ItemDelegate {
        id: card

        property string iconName
        property color accent
        property string title
        property string subtitle

        Layout.fillWidth: true
        enabled: !state_.busy
        hoverEnabled: true
        padding: 2 * Theme.unit
        text: title
        Accessible.name: title + ", " + subtitle
        Material.elevation: 1

        background: Rectangle {
            color: card.hovered ? Theme.tint(card.accent, 0.06) : Theme.surface
            radius: Theme.radius
            border.color: Theme.divider
        }

        contentItem: RowLayout {
            spacing: 2 * Theme.unit

            IconBadge {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 6 * Theme.unit
                iconName: card.iconName
                iconSize: 24
                tone: card.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.unit / 2

                TextLabel {
                    Layout.fillWidth: true
                    text: card.title
                    font.pixelSize: Theme.subtitleSize
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                TextLabel {
                    Layout.fillWidth: true
                    text: card.subtitle
                    font.pixelSize: Theme.smallSize
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Icon {
                Layout.alignment: Qt.AlignVCenter
                name: "chevron_right"
                color: Theme.muted
            }
        }
    }

    Flickable {
        id: body

        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * Theme.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column

            x: Theme.pagePadding
            y: Theme.pagePadding
            width: body.width - 2 * Theme.pagePadding
            spacing: 1.5 * Theme.unit

            TextLabel {
                objectName: "aiIntro"
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.unit / 2
                text: "Suratdan mahsulotni AI yordamida aniqlang. Yaxshi yorug'lik va aniq surat natijani yaxshilaydi."
                color: Theme.muted
                wrapMode: Text.Wrap
            }
            EntryCard {
                objectName: "singleCard"
                iconName: "add_a_photo"
                accent: Theme.accentBlue
                title: "Rasmdan mahsulot yaratish"
                subtitle: "Mahsulot suratini oling — AI nomini aniqlaydi, siz tasdiqlab yaratasiz."
                onClicked: state_.fromImage()
            }
            EntryCard {
                objectName: "listCard"
                iconName: "receipt_long"
                accent: Theme.accentDeepPurple
                title: "Nakladnoy / narxnomadan import"
                subtitle: "Ta'minotchi ro'yxati suratidan ko'plab mahsulotni bir vaqtda qo'shing."
                onClicked: state_.fromList()
            }
            EntryCard {
                objectName: "matchCard"
                iconName: "photo_library"
                accent: Theme.accentTeal
                title: "Rasmlarni mahsulotlarga biriktirish"
                subtitle: "Bir nechta rasm tanlang — AI shtrix/nom bo'yicha mos mahsulotga biriktiradi."
                onClicked: state_.matchImages()
            }
        }
    }

    BusyOverlay {
        objectName: "aiBusy"
        running: state_.busy
        text: state_.busyText
        dim: 0.54
    }
}
