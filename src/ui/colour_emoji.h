#pragma once

// Emoji in the app's texts ("🟢 Online", reactions) come from the system's
// colour emoji font. On Linux the face of a text is asked first and font
// matching then takes whichever face has the character, which may draw it
// in black or as an empty box; the colour font is named as the first
// fallback of the faces the texts use. Windows and macOS reach their own
// colour emoji font by themselves. Called once, before the first window.
void preferColourEmoji();

// The colour emoji font named as fallback; empty where the system's own
// fallback serves.
const char *colourEmojiFamily();
