// Start-up decisions that need no window: the operating-system table, the
// program and data folders, the main window's placement, the version text and
// the keyboard routing of the Tab key. The Win32 layer feeds them what the
// system reports.
#pragma once

#include <cstddef>
#include <string>

#include "session/operating_system.h"
#include "session/paths.h"
#include "settings/profile.h"

namespace panset {

// The module path cut at its last backslash (the folder of the executable).
std::string folderOfModule(const std::string& modulePath);

// The two folders below the application-data folder, in the order they are
// created: appData\Korvent, then ...\Korvent Dot Matrix Printer utility. The
// second is the data folder.
struct DataFolders {
    std::string maker;
    std::string utility;
};
DataFolders dataFoldersUnder(const std::string& appData);

// Placement of the main window around the tab container's client area.
struct WindowPlacement {
    int left;
    int top;
    int width;
    int height;
};
WindowPlacement mainWindowPlacement(int screenWidth, int screenHeight, int clientWidth,
                                    int clientHeight, int captionHeight, int menuHeight);

// The text of the Version command.
std::string versionText(const ModelProfile& profile);

// Tab key routing across the tab control, the visible page's lists and the
// tab container's buttons.
enum class HookKeys { None, Shift, Ctrl, CtrlShift };
enum class HookFocus { TabControl, FirstList, LastList, ReadingButton, Elsewhere };
enum class HookAction {
    PassOn,       // the key goes on to its window
    PreviousTab,  // select the previous tab, then focus its first list
    NextTab,      // select the next tab, then focus its first list
    FocusFinish,
    FocusTabControl,
    FocusLastList,
    FocusFirstList,
    FocusReading,
};
HookAction tabKeyAction(HookKeys keys, HookFocus focus);

// The tab after (or before) `current` among the five, wrapping around.
int adjacentTab(int current, bool backwards);

}  // namespace panset
