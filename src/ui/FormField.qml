import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A labelled input. The label sits above the box and stays there once the
// field holds text; a helper or error line sits under it; the label names the
// input for screen readers. `kind`: "text", "password" (with show/hide),
// "number", "multiline" or "phone" (formatted as an Uzbek number).
// Controlled: the box always shows `text`; what the user types comes out as
// `edited(text)` and the page writes its own state, which flows back here.
FocusScope {
    id: field

    property string label
    property string text
    property string placeholderText
    property string helperText
    // Shown instead of the helper line, in the error colour, while not empty.
    property string errorText
    property string kind: "text"
    // An icon in front of the text.
    property string iconName
    property bool readOnly: false
    property int maximumLength: 32767
    property var validator: kind === "number" ? numberValidator : null
    property int inputMethodHints: kind === "number" ? Qt.ImhFormattedNumbersOnly
                                 : kind === "phone" ? Qt.ImhDialableCharactersOnly
                                 : kind === "password" ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                 : Qt.ImhNone
    // A phone field with `startsWithCode` starts with `initialNumber`
    // formatted, or with "+998 "; otherwise it starts with `text`.
    property bool startsWithCode: false
    property string initialNumber
    property bool passwordShown: false
    // The editable item itself (a TextField, or a TextArea when multi-line).
    readonly property Item input: loader.item
    readonly property bool acceptableInput: !input || input.acceptableInput === undefined
                                            || input.acceptableInput

    // Enter in a one-line field.
    signal accepted
    // The text the user (or the phone formatter) made; the page stores it.
    signal edited(string text)

    implicitWidth: 40 * Theme.unit
    implicitHeight: column.implicitHeight
    Layout.fillWidth: true
    activeFocusOnTab: false

    function selectAll() {
        if (input)
            input.selectAll();
    }

    // Puts `text` into the box without a binding the box could break.
    function showText() {
        if (input && input.text !== field.text)
            input.text = field.text;
    }

    // The box changed: hand the change out, then show what the page kept, so
    // an edit the page refused does not stay on screen.
    function boxChanged(shown) {
        if (shown === field.text)
            return;
        field.edited(shown);
        showText();
    }

    onTextChanged: showText()

    RegularExpressionValidator {
        id: numberValidator
        regularExpression: /[0-9]*([.,][0-9]*)?/
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.unit / 2

        TextLabel {
            objectName: "fieldLabel"
            Layout.fillWidth: true
            visible: field.label !== ""
            text: field.label
            elide: Text.ElideRight
            font.pixelSize: Theme.captionSize
            color: field.errorText !== "" ? Theme.error
                 : field.input && field.input.activeFocus ? Theme.primary
                 : Theme.muted
        }

        Loader {
            id: loader
            Layout.fillWidth: true
            focus: true
            sourceComponent: field.kind === "multiline" ? area : line
            onLoaded: field.showText()
        }

        TextLabel {
            objectName: "fieldHelper"
            Layout.fillWidth: true
            visible: text !== ""
            text: field.errorText !== "" ? field.errorText : field.helperText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.captionSize
            color: field.errorText !== "" ? Theme.error : Theme.muted
        }
    }

    Component {
        id: line

        TextField {
            id: box

            placeholderText: field.placeholderText
            focus: true
            readOnly: field.readOnly
            maximumLength: field.maximumLength
            validator: field.validator
            inputMethodHints: field.inputMethodHints
            selectByMouse: true
            echoMode: field.kind === "password" && !field.passwordShown ? TextInput.Password : TextInput.Normal
            // The mask is the same dot on every system.
            passwordCharacter: "•"
            leftPadding: field.iconName !== "" ? 4 * Theme.unit : 0
            rightPadding: field.kind === "password" ? 5 * Theme.unit : 0
            Material.accent: field.errorText !== "" ? Theme.error : Theme.primary
            Accessible.name: field.label !== "" ? field.label : field.placeholderText
            Accessible.description: field.errorText !== "" ? field.errorText : field.helperText
            // A password reads as its mask to a screen reader, named by the label.
            SecretInput.enabled: field.kind === "password"
            SecretInput.name: field.label !== "" ? field.label : field.placeholderText

            onTextChanged: field.boxChanged(text)
            onAccepted: field.accepted()

            Icon {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: field.iconName !== ""
                name: field.iconName
                size: 20
                color: Theme.muted
            }

            // Only a password field has it.
            Loader {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                active: field.kind === "password"
                sourceComponent: AppBarAction {
                    objectName: "showPassword"
                    focusPolicy: Qt.NoFocus
                    label: field.passwordShown ? "Parolni yashirish" : "Parolni ko'rsatish"
                    iconName: field.passwordShown ? "visibility_off" : "visibility"
                    iconSize: 20
                    iconColor: Theme.muted
                    onClicked: field.passwordShown = !field.passwordShown
                }
            }

            UzPhoneController {
                id: phone
                target: field.kind === "phone" ? box : null
            }

            Component.onCompleted: {
                text = field.text;
                if (field.kind === "phone" && field.startsWithCode)
                    phone.start(field.initialNumber);
            }
        }
    }

    Component {
        id: area

        TextArea {
            placeholderText: field.placeholderText
            focus: true
            readOnly: field.readOnly
            wrapMode: TextEdit.Wrap
            inputMethodHints: field.inputMethodHints
            selectByMouse: true
            Material.accent: field.errorText !== "" ? Theme.error : Theme.primary
            Accessible.name: field.label !== "" ? field.label : field.placeholderText
            Accessible.description: field.errorText !== "" ? field.errorText : field.helperText

            Component.onCompleted: text = field.text
            onTextChanged: {
                // Cutting the overflow changes the text again and comes back here.
                if (length > field.maximumLength)
                    remove(field.maximumLength, length);
                else
                    field.boxChanged(text);
            }
        }
    }
}
