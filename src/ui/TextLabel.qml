import QtQuick
import QtQuick.Controls

// A label that shows its text exactly as written: markup is not interpreted
// and no picture named inside it is fetched. Screens show names, notes,
// messages and any other server text through it.
Label {
    textFormat: Text.PlainText
}
