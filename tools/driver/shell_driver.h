// Driving a running program's main window from a test: start it through the
// printer selection to its pages, find the tab container and the visible
// page, switch tabs, choose in lists the way a user does, read what a list
// shows, and type keys.
#pragma once

#include <windows.h>

#include <string>

#include "tools/driver/wine_test.h"

namespace wtest {

struct ShellProgram {
    const char* exe;
    const char* windowClass;
    const char* caption;
    const char* driver;
    bool asksPanelType;
    const char* monitorWord;  // of the single-instance mutex and the mailbox names
};

// The five programs by stem ("PANSETA2" ...).
const ShellProgram& shellProgram(const std::string& stem);

// Seeds a printer of the program's model on a local port, starts the
// program, chooses that printer and answers the failed start-up read with
// Ignore (and the panel-type question with OK, after choosing the LCD panel
// when `lcd`). Returns the main window, or null with the failure counted.
HWND startToPages(const ShellProgram& program, Process& process, const std::string& printerName,
                  bool lcd = false);

// The first half of startToPages: up to the "Failure in reading settings
// from printer" question, returned unanswered (null on failure).
HWND startToReadFailure(const ShellProgram& program, Process& process,
                        const std::string& printerName);

// The working settings file `name` of the programs' data folder (under the
// user's application-data folder), and ways to set it up for a test.
std::string workingSettingsFile(const std::string& name);
void removeWorkingSettings(const std::string& name);
bool writeWorkingSettings(const std::string& name, const std::string& bytes);
std::string readWorkingSettings(const std::string& name);

// Closes the program through the quit question (No) and waits for its end.
bool quitWithoutSaving(HWND mainWindow, Process& process);

HWND tabContainerOf(HWND mainWindow);
HWND tabControlOf(HWND mainWindow);
// The page dialog shown now (a visible dialog inside the tab container).
HWND visiblePageOf(HWND mainWindow);
int selectedTab(HWND mainWindow);
// Selects tab `index` the way a click does and waits for its page.
HWND switchTab(HWND mainWindow, int index);

// The text of the tab item, read through the program's own memory.
std::string tabText(HWND mainWindow, int index);

// Chooses entry `index` of the page's list `comboId` and notifies the page
// as a user's choice with the mouse does: selection changed, then drop-down
// closed (posted, since the page may answer with a box).
void chooseInList(HWND page, int comboId, int index);
// What the list shows (its selected entry's text; "" when none).
std::string listText(HWND page, int comboId);
bool enabled(HWND page, int control);

// Waits until `condition` holds or the time passes.
template <typename Condition>
bool waitUntil(Condition condition, DWORD timeoutMs) {
    timeoutMs = patience(timeoutMs);
    const DWORD start = GetTickCount();
    do {
        if (condition()) return true;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return condition();
}

// Answers the program's message boxes with OK until one shows `text`;
// returns that one (not answered) or null.
HWND waitMessageText(DWORD processId, const std::string& text, DWORD timeoutMs);

// The program's tooltip window (owned by its main window), or null.
HWND tooltipOf(HWND mainWindow);

// The program's focused control (through its thread's GUI information).
HWND focusOf(HWND mainWindow);
// Brings the main window forward and types Tab with the modifiers held.
void typeTab(HWND mainWindow, bool ctrl, bool shift);

}  // namespace wtest
