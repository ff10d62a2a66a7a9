#pragma once

// vexa_bench table CACHE [PNG]: paints the flat game-list table at
// 1400 x 900, scrolled to the middle, for a list of 1,000 rows and for the
// whole list; optionally saves a picture of the table.
int bench_table_main(int argc, char **argv);
