#pragma once

// vexa_bench startup CACHE [PNG] [--runs N]: the programs' own start-up, from
// process start to the first list painted in the main window, on a data
// cache in a program folder of its own (offscreen unless a platform is
// set). Each run starts the list kind's start-up and the bare-window floor
// (qt-floor) as child processes, one after the other, and prints the medians:
// startup_ms, qt_floor_ms, their difference within each pair, the peak
// memory of both and the time at which each step of start-up was reached.
// Optionally saves a picture of the whole window.
int bench_startup_main(int argc, char **argv);

// vexa_bench startup-child KIND FOLDER [PNG]: one measured start-up of list
// kind KIND ("mame" or "softwarelist") from FOLDER; what `startup` runs.
int bench_startup_child_main(int argc, char **argv);
