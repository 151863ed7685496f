/*
 * Works out start-up values from plain inputs: the executable's folder, the two data folders, the
 * centred main window rectangle, the Version text and where the Tab key moves the focus. No
 * function touches a window; the Win32 layer passes in what the system reports and acts on the
 * result.
 */
#include "shell/startup.h"

namespace panset {

std::string folderOfModule(const std::string& modulePath) {
    const std::size_t cut = modulePath.find_last_of('\\');
    // A path without a backslash is returned unchanged.
    if (cut == std::string::npos) return modulePath;
    return modulePath.substr(0, cut);
}

DataFolders dataFoldersUnder(const std::string& appData) {
    DataFolders folders;
    folders.maker = appendBounded(appData, "\\Korvent");
    folders.utility = appendBounded(folders.maker, "\\Korvent Dot Matrix Printer utility");
    return folders;
}

WindowPlacement mainWindowPlacement(int screenWidth, int screenHeight, int clientWidth,
                                    int clientHeight, int captionHeight, int menuHeight) {
    WindowPlacement placement;
    placement.width = clientWidth;
    placement.height = clientHeight + captionHeight + menuHeight;
    placement.left = (screenWidth - placement.width) / 2;
    // The same as centring the full height, e.g. screen 1024x768, client 600x400, caption 20, menu
    // 20: width 600, height 440, left 212, top 164.
    placement.top = (screenHeight - menuHeight - clientHeight - captionHeight) / 2;
    return placement;
}

std::string versionText(const ModelProfile& profile) {
    return profile.aboutText + profile.noticeLine + "\n\n";
}

HookAction tabKeyAction(HookKeys keys, HookFocus focus) {
    switch (keys) {
        case HookKeys::CtrlShift:
            return HookAction::PreviousTab;
        case HookKeys::Ctrl:
            return HookAction::NextTab;
        case HookKeys::Shift:
            if (focus == HookFocus::TabControl) return HookAction::FocusFinish;
            if (focus == HookFocus::FirstList) return HookAction::FocusTabControl;
            if (focus == HookFocus::ReadingButton) return HookAction::FocusLastList;
            return HookAction::PassOn;
        case HookKeys::None:
            if (focus == HookFocus::TabControl) return HookAction::FocusFirstList;
            if (focus == HookFocus::LastList) return HookAction::FocusReading;
            return HookAction::PassOn;
    }
    return HookAction::PassOn;
}

int adjacentTab(int current, bool backwards) {
    // Wraps at the ends: backwards from 0 gives 4, forwards from 4 gives 0. A value outside 0..4
    // gives 4 backwards and 0 forwards.
    if (backwards) return current <= 0 || current > 4 ? 4 : current - 1;
    return current >= 4 || current < 0 ? 0 : current + 1;
}

}  // namespace panset
