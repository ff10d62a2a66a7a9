#pragma once

#include <QStringList>

// vexa_bench extra CACHE: the extra panel's picture refresh, the pictures
// decoded while an arrow key is held, the document index builds against
// their floors and the reads through an index, on fixtures made from the
// data set in a temporary folder.
int bench_extra_main(int argc, char **argv);

// vexa_bench doc TYPE FILE ID [--index] [--cache CACHE]: prints exactly the
// text the document viewer would insert for ID (a button as its label in
// brackets; move lists as "== section N" and the section's lines).
int bench_doc(const QStringList &args);

// vexa_bench extra-fixtures CACHE FOLDER [PICTURES]: writes documentation
// files and pictures naming the data set's ids into FOLDER, for trying the
// extra panel: history.xml, history.dat, mameinfo.dat, command.dat,
// command_english.dat, snap.zip and a titles folder (with "_sl" names for a
// software-list cache).
int bench_extra_fixtures_main(int argc, char **argv);
