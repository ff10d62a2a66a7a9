#pragma once

namespace vexa::bench {

// "index-panel CACHE": builds the index panel from a data cache and shows
// it; needs its own widget application, so it runs before any other.
int index_panel(int argc, char **argv);

} // namespace vexa::bench
