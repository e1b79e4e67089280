#pragma once

// The process as the app's main() sets it up before its application object:
// the allocator's way with large blocks, large arrays in large pages, the
// picture atlas, the names the app's files and settings go under, the locale
// its texts follow and the controls' style. The benchmarks set up the
// processes they measure as the app through it too, so a figure is the
// shipped app's.
struct AppProcessOptions
{
    // Off only where a benchmark sets the allocator's own default beside
    // the app's setting.
    bool mapLargeBlocksApart = true;
};

void setUpAppProcess(AppProcessOptions options = {});
