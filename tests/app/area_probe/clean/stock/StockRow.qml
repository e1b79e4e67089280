import QtQuick
import Dorvexa.Ui
import Dorvexa.BackOffice
import Dorvexa.Stock

Item {}
