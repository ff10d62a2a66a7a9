#pragma once

#include <QString>

#include <functional>

namespace vexa {

// What launching needs of the windows, without knowing any: the shell
// installs these when it builds the main window (shell/launch_window_host).
// In a program without windows (tests of the logic, benches, fuzzers) they
// stay empty and launching runs without them.
struct LaunchHost
{
    // Before and after a wait for a MAME query: the pointer shows that the
    // program is busy (it takes no input meanwhile anyway).
    std::function<void()> busy_begin;
    std::function<void()> busy_end;
    // Around an emulator run with the hide flag: the main window is
    // withdrawn, then comes back in front with the showing table focused.
    std::function<void()> withdraw_main_window;
    std::function<void()> bring_back_main_window;
    // Why an emulator failed or could not be started (the "stderr" box).
    std::function<void(const QString &text)> show_error_output;
    // Why a request could not do what the user asked (a question MAME did
    // not answer, a command file that cannot run), or what a command found.
    std::function<void(const QString &title, const QString &text)> tell_user;
    // A software item's command file `path` does not exist: which file, and
    // what it should hold.
    std::function<void(const QString &path)> tell_missing_software_file;
};

// Through tell_user, or on the console when no window can show it.
void tell_user(const QString &title, const QString &text);

LaunchHost &launch_host();

// Holds the busy pointer for its lifetime.
class Launch_Busy
{
public:
    Launch_Busy();
    ~Launch_Busy();
    Launch_Busy(const Launch_Busy &) = delete;
    Launch_Busy &operator=(const Launch_Busy &) = delete;

private:
    bool active_ = false;
};

} // namespace vexa
