import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.App
import Dorvexa.Core
import Dorvexa.Dashboard
import Dorvexa.Documents
import Dorvexa.Tasks
import Dorvexa.Ui
import Dorvexa.Products
import Dorvexa.Counterparties

// The main screen of a signed-in user: five tabs under the navigation bar,
// each made when first opened and then kept alive, and the user's
// background work while it is shown.
Page {
    id: shell

    objectName: "dorvexaShell"

    DorvexaShellState {
        id: state_
    }

    // Leaving "home" stops the timers at once, not after the fade.
    StackView.onDeactivating: state_.stop()

    header: Loader {
        active: StandingNotices.texts.length > 0
        visible: active
        sourceComponent: StandingNoticeBar {}
    }

    // A tab is made when first opened, so signing in loads only what the
    // first tab shows (the products tab alone holds the whole catalogue).
    StackLayout {
        objectName: "shellTabs"
        anchors.fill: parent
        currentIndex: state_.currentIndex

        Loader {
            active: (state_.openedTabs & 1) !== 0
            sourceComponent: IndicatorsScreen {}
        }
        Loader {
            active: (state_.openedTabs & 2) !== 0
            sourceComponent: DocumentsScreen {}
        }
        Loader {
            active: (state_.openedTabs & 4) !== 0
            sourceComponent: ProductsDrillScreen {
                title: "Tovarlar"
            }
        }
        Loader {
            active: (state_.openedTabs & 8) !== 0
            sourceComponent: CounterpartiesScreen {}
        }
        Loader {
            active: (state_.openedTabs & 16) !== 0
            sourceComponent: TasksScreen {}
        }
    }

    footer: NavigationBar {
        objectName: "navigationBar"
        currentIndex: state_.currentIndex
        destinations: [
            { "label": "Ko'rsatkichlar", "icon": "insights" },
            { "label": "Hujjatlar", "icon": "description" },
            { "label": "Tovarlar", "icon": "shopping_cart" },
            { "label": "Kontragentlar", "icon": "people" },
            { "label": "Vazifalar", "icon": "check_circle" }
        ]
        onActivated: index => state_.currentIndex = index
    }
}
