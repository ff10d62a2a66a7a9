#pragma once

class QObject;

// The main window reaches launching and the availability scan only through
// these functions.
namespace vexa::launch_link {

// Connects the shared operations to launching: <<StartGame>>,
// <<MameShowInfo>>, F1, Ctrl+B, the background-job runner and the focus of
// the showing table after an emulator ended.
void install();

// The scan of the "游戏列表" menu (split, or merged), then the index panel
// shows the new available list: <<RequestForAvailableGameList>> is posted
// from the main window.
void gamelist_available_refresh(bool merged = false);
void gamelist_available_refresh_2();

} // namespace vexa::launch_link
