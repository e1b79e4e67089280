import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.App
import Dorvexa.Dashboard
import Dorvexa.Documents
import Dorvexa.Tasks
import Dorvexa.Ui
import Dorvexa.Products
import Dorvexa.Counterparties

// The main screen of a signed-in user: five tabs kept alive side by side
// under the navigation bar, and the user's background work while it is shown.
Page {
    id: shell

    objectName: "dorvexaShell"

    DorvexaShellState {
        id: state_
    }

    // Leaving "home" stops the timers at once, not after the fade.
    StackView.onDeactivating: state_.stop()

    StackLayout {
        objectName: "shellTabs"
        anchors.fill: parent
        currentIndex: state_.currentIndex

        IndicatorsScreen {}
        DocumentsScreen {}
        ProductsDrillScreen {
            title: "Tovarlar"
        }
        CounterpartiesScreen {}
        TasksScreen {}
    }

    footer: NavigationBar {
        objectName: "navigationBar"
        currentIndex: state_.currentIndex
        destinations: [
            { "label": "Ko'rsatkichlar", "icon": "insights", "selectedIcon": "insights", "outlineIcon": true },
            { "label": "Hujjatlar", "icon": "description", "selectedIcon": "description", "outlineIcon": true },
            { "label": "Tovarlar", "icon": "shopping_cart", "selectedIcon": "shopping_cart", "outlineIcon": true },
            { "label": "Kontragentlar", "icon": "people_outline", "selectedIcon": "people" },
            { "label": "Vazifalar", "icon": "check_circle_outline", "selectedIcon": "check_circle" }
        ]
        onActivated: index => state_.currentIndex = index
    }
}
