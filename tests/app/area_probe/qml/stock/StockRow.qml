import QtQuick
import Dorvexa.Ui
import Dorvexa.Sales

Item {}
