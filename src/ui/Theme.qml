pragma Singleton
import QtQuick

// The one look of the app: an 8 px grid, the brand colour and the icon font.
QtObject {
    readonly property int unit: 8
    readonly property color primary: "#039BE5"
    readonly property int radius: 8
    readonly property int chipHeight: 4 * unit

    readonly property FontLoader iconLoader: FontLoader {
        source: "qrc:/assets/fonts/MaterialIcons-Regular.ttf"
    }
    readonly property string iconFamily: iconLoader.name
}
