// The shell's own windows and the operations its files share.
#pragma once

#include <windows.h>

namespace panset {

struct ShellWindows {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND tabContainer = nullptr;
    HWND tabControl = nullptr;
    HWND reading = nullptr;
    HWND transferring = nullptr;
    HWND defaulting = nullptr;
    HWND finish = nullptr;
    HWND pages[5] = {};
    HWND savedFocus = nullptr;
    int rememberedTab = 0;
    int pageTop = 0;
    HACCEL accelerators = nullptr;
};

ShellWindows& shellWindows();

// The program: start-up, message loop and the end of the run.
int RunProgram(HINSTANCE instance, int showCommand);

// The main window procedure (window class of the program stem).
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The visible page (null when none is shown).
HWND VisiblePage();

// The Tab key hook; both are idempotent.
void InstallTabKeyHook();
bool RemoveTabKeyHook();
void ReinstallTabKeyHook();

// Gives the focus back to the control saved when a command started.
void RestoreSavedFocus();

}  // namespace panset
