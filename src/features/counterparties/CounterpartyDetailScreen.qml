import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Counterparties

// One counterparty: its phone and balance, and its sales, payments and
// tasks; takes a debt payment, sends a reminder, adds and ticks tasks.
Page {
    id: page

    property var customer
    readonly property alias screenState: state_
    // The sales area's opener of the sale sheet, made through the route table.
    property QtObject saleOpener: null

    objectName: "counterpartyDetailScreen"

    CounterpartyDetailScreenState {
        id: state_
        customer: page.customer
    }

    Connections {
        target: state_
        function onTabChanged() {
            tabs.setCurrentIndex(state_.tab);
        }
    }

    Component.onCompleted: {
        const made = Qt.createComponent(Routes.urlOf(Routes.SaleOpener)).createObject(page);
        made.saleChanged.connect(state_.reload);
        saleOpener = made;
    }

    header: AppBar {
        title: state_.name
        backVisible: true
        AppBarAction {
            objectName: "reminderButton"
            visible: state_.canRemind
            label: "Qarz eslatmasi yuborish"
            iconName: "sms"
            busy: state_.reminding
            onClicked: state_.sendReminder()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Card {
            objectName: "balanceCard"
            Layout.fillWidth: true
            Layout.margins: 2 * Theme.unit
            padding: 2 * Theme.unit
            ColumnLayout {
                anchors.fill: parent
                spacing: Theme.unit / 2
                RowLayout {
                    visible: state_.phone !== ""
                    spacing: Theme.unit
                    Icon {
                        name: "phone"
                        size: 18
                        color: Theme.muted
                    }
                    TextLabel {
                        objectName: "detailPhone"
                        text: state_.phone
                    }
                }
                TextLabel {
                    text: "Balans"
                    color: Theme.muted
                }
                TextLabel {
                    objectName: "balanceText"
                    text: state_.balanceText
                    color: state_.balanceSign > 0 ? Theme.error : state_.balanceSign < 0 ? Theme.warning : Theme.muted
                    font.pixelSize: Theme.headlineSize
                    font.weight: Font.Bold
                }
                TextLabel {
                    objectName: "balanceLabel"
                    text: state_.balanceLabel
                    color: Theme.muted
                    font.pixelSize: Theme.captionSize
                }
            }
        }

        TabBar {
            id: tabs
            objectName: "detailTabs"
            Layout.fillWidth: true
            visible: !state_.loading && state_.error === ""
            // A tap moves the bar itself; a reload moves it back to the first tab.
            onCurrentIndexChanged: state_.tab = currentIndex
            TabButton {
                objectName: "salesTab"
                text: state_.salesTitle
                font.capitalization: Font.MixedCase
                width: implicitWidth
            }
            TabButton {
                objectName: "paymentsTab"
                text: state_.paymentsTitle
                font.capitalization: Font.MixedCase
                width: implicitWidth
            }
            TabButton {
                objectName: "tasksTab"
                text: state_.tasksTitle
                font.capitalization: Font.MixedCase
                width: implicitWidth
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "detailState"
                anchors.centerIn: parent
                width: parent.width
                source: state_
            }

            StackLayout {
                anchors.fill: parent
                visible: !state_.loading && state_.error === ""
                currentIndex: state_.tab

                DetailList {
                    objectName: "salesList"
                    model: state_.sales
                    emptyText: "Savdo yo'q"
                    onRefresh: state_.reload()
                    delegate: CounterpartySaleDelegate {
                        width: ListView.view.width
                        onClicked: if (page.saleOpener && saleId !== "") page.saleOpener.open(saleId, state_.canModify)
                    }
                }
                DetailList {
                    objectName: "paymentsList"
                    model: state_.payments
                    emptyText: "To'lovlar yo'q"
                    onRefresh: state_.reload()
                    delegate: CounterpartyPaymentDelegate {
                        width: ListView.view.width
                    }
                }
                Item {
                    DetailList {
                        objectName: "tasksList"
                        anchors.fill: parent
                        model: state_.tasks
                        emptyText: "Vazifa yo'q"
                        onRefresh: state_.reload()
                        footer: Item {
                            height: 10 * Theme.unit
                        }
                        delegate: CounterpartyTaskDelegate {
                            width: ListView.view.width
                            // One tick at a time: the boxes wait for its answer.
                            locked: state_.toggling
                            toggling: index === state_.togglingRow
                            onToggled: state_.toggleTask(index)
                        }
                    }
                    FloatingButton {
                        objectName: "addTaskButton"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 2 * Theme.unit
                        diameter: 5 * Theme.unit
                        iconName: "add"
                        Accessible.name: "Vazifa qo'shish"
                        busy: state_.addingTask
                        onClicked: state_.addTask()
                    }
                }
            }
        }
    }

    FloatingButton {
        objectName: "acceptPaymentButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 2 * Theme.unit
        anchors.bottomMargin: state_.tab === 2 ? 10 * Theme.unit : 2 * Theme.unit
        text: "To'lov qabul qilish"
        // One payment at a time: the button waits for the answer.
        busy: state_.paying
        iconName: "payments"
        onClicked: state_.acceptPayment()
    }
}
