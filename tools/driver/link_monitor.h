// The port monitor stand-in for the Windows-side link tests: started in the
// test prefix beside the program, with its NVRAM dump and its log of what
// the program sent in files of the test's output folder.
#pragma once

#include <string>

#include "tools/driver/wine_test.h"

namespace wtest {

struct MonitorRun {
    Process process;
    std::string nvramFile;
    std::string logFile;
    std::string outputFile;  // what the monitor printed
};

// Starts pxmonitor.exe for the program with the names the prefix's Windows
// version calls for (windows_row.h: Global\ under Wine's default) and
// `options`; the files start empty. Returns
// once the monitor serves its mailbox (it says so on its output), which
// takes longer where the programs run under emulation.
MonitorRun startMonitor(const std::string& program, const std::string& name,
                        const std::string& options);
void stopMonitor(MonitorRun& monitor);

std::string readTextFile(const std::string& path);

// The NVRAM line of one item ("MENU1   PITCH   "), "" when absent.
std::string nvramValue(const MonitorRun& monitor, const std::string& groupAndItem);

// How often `piece` stands in `text` (overlapping places counted).
int countOf(const std::string& text, const std::string& piece);

// Posts a menu command to the main window and answers its OK/Cancel
// confirmation with OK; false when no confirmation came.
bool runConfirmedCommand(HWND mainWindow, DWORD processId, int command,
                         const std::string& question);

// Waits until no dialog of the process is shown (the busy notice is gone).
bool waitIdle(DWORD processId, DWORD timeoutMs);

// Closes the program, answers the quit question (Yes: store the working
// settings) and any other box OK, and makes sure the process is gone.
void quitAnsweringEverything(HWND mainWindow, Process& process, bool save = false);

}  // namespace wtest
