#pragma once

#include <cstddef>

#include <QtGlobal>

// Hands freed heap pages back to the system. The allocator keeps what a large
// read (a catalogue of tens of thousands of products) freed, scattered between
// the rows that stay; without this the process keeps its peak for good.
// Costs a walk of the heap: call it after a large load, not per keystroke.
void releaseFreedMemory();

// Blocks of 64 KiB and more (reply bodies, parser buffers, lists of a whole
// catalogue) get pages of their own, given back as soon as they are freed,
// instead of the allocator's default of moving them onto the heap after the
// first one. With 256 KiB the app held about 4 MiB more after a search of
// 50,000 products. Called once, at start.
void mapLargeBlocksApart();

// Arrays of a megabyte or more made with new[] (the buffer Qt reads a
// large reply into, sized from its announced length, in Qt's own network
// thread) get a mapping of their own: aligned to large pages and asked for
// in them before new[] returns, so they fault in 2 MiB at a time instead of
// 4 KiB (a fresh page costs a fault each, and with large blocks mapped apart
// a catalogue's 27 MB body faulted in anew for every sync), and given back
// whole by delete[]. Linux only; elsewhere, and before this is called,
// new[] is the allocator's. Called once, at start.
void putLargeArraysInLargePages();

// What new[] does with such an array once that is called: its own mapping,
// or null (too small, not called yet, elsewhere); and whether `p` was one,
// now given back. Where a sanitizer brings its own new[], the app's is not
// called, but these still are.
void *mapLargeArray(size_t size);
bool unmapLargeArray(void *p);

// Qt Quick packs small pictures (icons, thumbnails) into one texture sized
// for the window, 2048 by 1024 pixels on a common screen: 8 MiB held from the
// first picture on, in the app's own memory where the drawing is done in
// software. What the app shows fills a fraction of a 512-pixel square; a
// larger picture gets a texture of its own. An atlas size the user set in
// the environment stays. Called once, before the application object.
void keepPictureAtlasSmall();
