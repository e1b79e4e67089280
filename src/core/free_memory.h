#pragma once

#include <QtGlobal>

// Hands freed heap pages back to the system. The allocator keeps what a large
// read (a catalogue of tens of thousands of products) freed, scattered between
// the rows that stay; without this the process keeps its peak for good.
// Costs a walk of the heap: call it after a large load, not per keystroke.
void releaseFreedMemory();

// Large blocks (reply bodies, parser buffers, lists of a whole catalogue) get
// pages of their own, given back as soon as they are freed, instead of the
// allocator's default of moving them onto the heap after the first one.
// Called once, at start.
void mapLargeBlocksApart();

// Asks for the pages of a large buffer about to be filled (a reply body of
// megabytes) in large pages: each fresh page is a fault, and with large
// blocks mapped apart a large read faults its whole body in anew each time.
// Linux only; nothing for a small buffer or where the system has no say.
void adviseLargePages(const void *data, qint64 size);

// Qt Quick packs small pictures (icons, thumbnails) into one texture sized
// for the window, 2048 by 1024 pixels on a common screen: 8 MiB held from the
// first picture on, in the app's own memory where the drawing is done in
// software. What the app shows fills a fraction of a 512-pixel square; a
// larger picture gets a texture of its own. An atlas size the user set in
// the environment stays. Called once, before the application object.
void keepPictureAtlasSmall();
