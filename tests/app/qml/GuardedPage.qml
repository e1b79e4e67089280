import QtQuick

Item {
    property bool canPop: false
}
