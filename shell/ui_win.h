// The shared user-interface operations every subsystem uses: messages, the
// busy notice, the cursor, and the visible page.
#pragma once

#include <windows.h>

#include "session/icons.h"

namespace panset {

// The one way to show a program message: `style` is a button set (MB_OK,
// MB_ABORTRETRYIGNORE ...); the caption is the profile's; the text is shown
// as it is, with the program's icon `icon`. Returns the button pressed.
int ShowMessage(UINT style, const char* text, int icon, HWND owner);

// Deletes the Close entry from the window's system menu.
void RemoveCloseCommand(HWND window);
// Loads the wait (true) or arrow (false) cursor and makes it current.
void SetBusyCursor(bool wait);

// Dialog 183, modeless, owned by the main window, Close removed, with
// `text` in control 1054. DestroyBusyNotice accepts null.
HWND CreateBusyNotice(const char* text);
void DestroyBusyNotice(HWND notice);

// Modal dialog 192 after list printing.
void RunPrintFinishedDialog(HWND owner);

// Dialog 218: OK stores the chosen panel type and returns IDOK; IDCANCEL otherwise.
INT_PTR RunPanelTypeDialog(HWND owner);

// The main window (owner of the program's messages) and the tab container.
HWND MainWindow();
HWND TabContainerWindow();

// Sends the RefreshPage request to the visible page (nothing when the
// visible page index is outside 0..4), and collects the visible page's
// selections into the current SettingValues.
void RefreshVisiblePage();
void CollectVisiblePage();

}  // namespace panset
