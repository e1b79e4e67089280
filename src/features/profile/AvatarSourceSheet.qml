import QtQuick
import Dorvexa.Ui

// Where the new avatar comes from; closes with 0 (camera) or 1 (gallery).
ImageSourceSheet {
    objectName: "avatarSourceSheet"
    galleryIcon: "photo"
}
