import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Auth

// Temporary: stands in for the main shell until it exists.
Page {
    objectName: "temporaryHome"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Label {
            objectName: "userName"
            Layout.alignment: Qt.AlignHCenter
            text: Auth.state.user.name
            font.pixelSize: 24
        }
        Button {
            objectName: "signOutButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Chiqish"
            onClicked: Auth.signOut()
        }
    }
}
