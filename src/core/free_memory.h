#pragma once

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
