import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A new expense. Closes with { account, amount, article, comment } on
// "Saqlash" (the page judges the amount), with nothing otherwise.
BottomSheet {
    id: sheet

    property var accounts: []
    property int account: 0
    property string amount
    property string article
    property string comment

    readonly property var articles: ["Ijara", "Kommunal", "Oylik / maosh", "Transport", "Soliq", "Reklama",
        "Tovar xaridi", "Boshqa"]

    function confirm() {
        sheet.close({ "account": account, "amount": amount, "article": article, "comment": comment });
    }

    objectName: "expenseSheet"
    snapFractions: []

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.pagePadding
        spacing: Theme.unit

        TextLabel {
            text: "Yangi xarajat"
            font.bold: true
            font.pixelSize: Theme.headingSize
            color: Theme.textOnSurface
        }
        ChoiceField {
            objectName: "accountBox"
            visible: sheet.accounts.length > 1
            model: sheet.accounts
            currentIndex: sheet.account
            Accessible.name: "Kassa hisobi"
            onActivated: index => sheet.account = index
        }
        FormField {
            objectName: "amountField"
            Layout.fillWidth: true
            focus: true
            label: "Summa (so'm)"
            text: sheet.amount
            onEdited: text => sheet.amount = text
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Component.onCompleted: forceActiveFocus()
        }
        FormField {
            objectName: "articleField"
            Layout.fillWidth: true
            label: "Statya (kategoriya)"
            text: sheet.article
            onEdited: text => sheet.article = text
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.unit
            Repeater {
                model: sheet.articles
                Chip {
                    required property string modelData
                    objectName: "articleChip"
                    text: modelData
                    checked: sheet.article === modelData
                    onClicked: sheet.article = modelData
                }
            }
        }
        FormField {
            objectName: "commentField"
            Layout.fillWidth: true
            label: "Izoh (ixtiyoriy)"
            text: sheet.comment
            onEdited: text => sheet.comment = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * Theme.unit
            Button {
                objectName: "cancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Bekor"
                flat: true
                Accessible.name: text
                onClicked: Navigator.pop()
            }
            FilledButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Saqlash"
                danger: true
                Accessible.name: text
                onClicked: sheet.confirm()
            }
        }
    }
}
