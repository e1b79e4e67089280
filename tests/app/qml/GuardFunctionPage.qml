import QtQuick

Item {
    property bool asked: false

    function popGuard() {
        asked = true;
        return false;
    }
}
