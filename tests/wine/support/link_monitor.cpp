/*
 * Starts pxmonitor.exe for a program with its NVRAM and send-log files in the bin folder, and
 * reads those files back as text. nvramValue picks one item out of the NVRAM file.
 * runConfirmedCommand sends a menu command to the main window and answers the confirmation box
 * that follows it. startMonitor must run before the reads, since it sets the file paths.
 */
#include "support/link_monitor.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/printer_dialog.h"

namespace wtest {

MonitorRun startMonitor(const std::string& program, const std::string& name,
                        const std::string& options) {
    MonitorRun run;
    run.nvramFile = binFolder() + name + "_nvram.txt";
    run.logFile = binFolder() + name + "_sends.txt";
    // Both files are removed before the monitor starts, so every later read sees only what this
    // run wrote.
    DeleteFileA(run.nvramFile.c_str());
    DeleteFileA(run.logFile.c_str());
    run.process = start("pxmonitor.exe", program + " --global --nvram \"" + run.nvramFile +
                                             "\" --log \"" + run.logFile + "\" " + options);
    WCHECK(run.process.handle != nullptr);
    Sleep(500);  // the monitor creates the section; the program may also do it first
    return run;
}

void stopMonitor(MonitorRun& monitor) { kill(monitor.process); }

// A missing or unreadable file gives an empty string.
std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the rest of the first line that starts with the key. For example, the key "MENU1   PITCH
// " and the line "MENU1   PITCH   10" give "10". The result is empty when no line matches or the
// file cannot be read.
std::string nvramValue(const MonitorRun& monitor, const std::string& groupAndItem) {
    std::istringstream in(readTextFile(monitor.nvramFile));
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, groupAndItem.size(), groupAndItem) == 0) {
            return line.substr(groupAndItem.size());
        }
    }
    return std::string();
}

bool runConfirmedCommand(HWND mainWindow, DWORD processId, int command,
                         const std::string& question) {
    // The command is posted, not sent, because a send would block the test until the program's
    // modal question closed. The result is true only when a box came and answerMessage succeeded;
    // a text mismatch is recorded but the box is still answered.
    PostMessageA(mainWindow, WM_COMMAND, command, 0);
    HWND box = waitMessageBox(processId, 15000);
    WCHECK(box != nullptr);
    if (box == nullptr) return false;
    WCHECK_EQ(messageBoxText(box), question);
    return answerMessage(box, IDOK);
}

}  // namespace wtest
