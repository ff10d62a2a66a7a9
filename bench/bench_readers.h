#pragma once

#include <QStringList>

namespace vexa::bench {

// The commands that measure the readers and the caches: load-cache,
// make-synthetic, apply-translation, parse-mame, parse-sl and expat-pass.
// They need no window, so they are built apart from the window benches and
// link the base library alone.
constexpr int not_a_reader_command = -1;

// Runs the command named by args[0]; not_a_reader_command when it is none
// of these, 2 when its arguments are wrong.
int bench_readers_main(const QStringList &args);

} // namespace vexa::bench
