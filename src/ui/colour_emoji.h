#pragma once

// Emoji in the app's texts ("🟢 Online", reactions) come from the system's
// colour emoji font. On Linux the face of a text is asked first and font
// matching then takes whichever face has the character, which may draw it
// in black or as an empty box; the colour font is named as the first
// fallback of the faces the texts use. A face with emoji glyphs of its own
// (DejaVu Sans has 😀😂😍) would still draw those in black and white: its
// faces are registered again without the characters drawn as emoji by
// default, every other glyph and table as it was. Windows and macOS reach
// their own colour emoji font by themselves. Called before the first
// window (again: nothing changes).
void preferColourEmoji();

// The faces' part of preferColourEmoji(), some tens of milliseconds: run
// once, on the thread that asks first, while the others wait for it. The
// start runs it on a thread of its own (IconFont::Ahead).
void readyColourEmojiFaces();

// The colour emoji font named as fallback; empty where the system's own
// fallback serves.
const char *colourEmojiFamily();
