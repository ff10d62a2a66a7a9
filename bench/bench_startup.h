#pragma once

// vexa_bench startup CACHE [PNG]: the start-up path from process start to
// the first list painted in the main window, on a data cache (offscreen);
// optionally saves a picture of the whole window.
int bench_startup_main(int argc, char **argv);
