import QtQuick

// What assistive technology reads for its parent control. Qt Quick Controls
// 6.4 report a control's built-in role (a push button, a list item) whatever
// the QML declares, so the control sets `Accessible.ignored: true` and this
// item, covering it, carries the real role, name and state and passes the
// reader's actions on as a click.
Item {
    id: proxy

    required property int role
    required property string name
    property string description
    property bool checkable: false
    property bool checked: false
    property bool selectable: false
    property bool selected: false

    readonly property Item control: parent

    anchors.fill: parent

    Accessible.role: role
    Accessible.name: name
    Accessible.description: description
    Accessible.focusable: true
    Accessible.focused: proxy.control ? proxy.control.activeFocus : false
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.selectable: selectable
    Accessible.selected: selected
    Accessible.onPressAction: proxy.press()
    Accessible.onToggleAction: proxy.press()

    function press() {
        if (proxy.control && proxy.control.enabled)
            proxy.control.clicked();
    }
}
