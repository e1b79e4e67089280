import QtQuick
import Dorvexa.Ui

// Where the photo for the next question comes from; closes with 0 (camera)
// or 1 (gallery).
ImageSourceSheet {
    objectName: "assistantPhotoSheet"
}
