import QtQuick

// The home route.
Item {
}
