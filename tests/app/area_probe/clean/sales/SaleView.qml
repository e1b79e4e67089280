import QtQuick
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Sales

Item {}
