#pragma once

// vexa_bench qt-floor: the floor for start-up, a bare widget window that
// paints 30 lines of Chinese and Latin text with the program's fonts and
// style; prints the time from process start to that first paint and the
// peak memory. `vexa_bench startup` runs it as a child beside each run.
int bench_qt_floor_main(int argc, char **argv);
