#pragma once

// The windows' side of launching: the busy pointer during MAME queries, the
// main window withdrawn while an emulator runs and brought back after it,
// and the "stderr" box. Installed by the main window's assembly (and by the
// tests that start emulators against a window).
namespace vexa::launch_window_host {

void install();

} // namespace vexa::launch_window_host
