#pragma once

// vexa_bench scan CACHE FOLDER...: the availability scan of the list kind
// of the cache over the given ROM folders, split and merged, beside a bare
// listing of the same folders; then the whole menu command (MAME's
// "-showconfig", the scan behind the progress bar, the cache save and the
// index panel update) in the real main window, offscreen.
int bench_scan_main(int argc, char **argv);

// vexa_bench launch-overhead CACHE: from the <<StartGame>> post of the
// showing table to the emulator process having started, with an emulator
// that exits at once (median of 20).
int bench_launch_overhead_main(int argc, char **argv);
