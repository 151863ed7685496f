/*
 * Runs pxmonitor.exe beside the program under test and drives the program's confirmation and quit
 * boxes. startMonitor derives the NVRAM, log and output file names from the output folder and the
 * test name, clears the first two, and waits until the monitor's output says it serves. The tests
 * then read those files through readTextFile, nvramValue and countOf, and stopMonitor kills the
 * process and echoes what it printed. The box helpers build on waitProgramMessage and
 * answerMessage of the printer dialog code.
 */
#include "tools/driver/link_monitor.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/windows_row.h"

namespace wtest {

MonitorRun startMonitor(const std::string& program, const std::string& name,
                        const std::string& options) {
    MonitorRun run;
    // The rows of other Windows versions run beside each other from one
    // folder.
    const std::string files = outputFolder() + name +
                              (versionRowRun() ? std::string("_") + windowsRow().wineVersion : "");
    // For the name "read" outside a version row run, the files are read_nvram.txt, read_sends.txt
    // and read_monitor.txt in the output folder.
    run.nvramFile = files + "_nvram.txt";
    run.logFile = files + "_sends.txt";
    run.outputFile = files + "_monitor.txt";
    // Only the NVRAM dump and the log are deleted here, so later readings see nothing left from an
    // earlier run.
    DeleteFileA(run.nvramFile.c_str());
    DeleteFileA(run.logFile.c_str());
    const char* names = windowsRow().globalNames ? " --global" : " --local";
    run.process = startWithOutput("pxmonitor.exe",
                                  program + names + " --nvram \"" + run.nvramFile + "\" --log \"" +
                                      run.logFile + "\" " + options,
                                  run.outputFile);
    WCHECK(run.process.handle != nullptr);
    if (run.process.handle == nullptr) return run;
    // The monitor creates the section and then says it serves it.
    const bool serving = waitUntil(
        [&] {
            // The wait also ends when the process exits first, so a monitor that dies is caught by
            // the next check instead of after the full 30 seconds.
            return readTextFile(run.outputFile).find("serving") != std::string::npos ||
                   WaitForSingleObject(run.process.handle, 0) == WAIT_OBJECT_0;
        },
        30000);
    WCHECK(serving);
    WCHECK(WaitForSingleObject(run.process.handle, 0) == WAIT_TIMEOUT);
    return run;
}

void stopMonitor(MonitorRun& monitor) {
    kill(monitor.process);
    if (!monitor.outputFile.empty()) {
        std::printf("%s", readTextFile(monitor.outputFile).c_str());
        std::fflush(stdout);
    }
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string nvramValue(const MonitorRun& monitor, const std::string& groupAndItem) {
    std::istringstream in(readTextFile(monitor.nvramFile));
    std::string line;
    while (std::getline(in, line)) {
        // A prefix match on the first matching line; the rest of that line is the value, e.g. the
        // line "MENU1   PITCH   10" with that prefix gives "10".
        if (line.compare(0, groupAndItem.size(), groupAndItem) == 0) {
            return line.substr(groupAndItem.size());
        }
    }
    return std::string();
}

bool runConfirmedCommand(HWND mainWindow, DWORD processId, int command,
                         const std::string& question) {
    WCHECK(waitIdle(processId, 30000));
    PostMessageA(mainWindow, WM_COMMAND, command, 0);
    HWND box = waitProgramMessage(processId, 15000);
    WCHECK(box != nullptr);
    if (box == nullptr) return false;
    WCHECK_EQ(messageBoxText(box), question);
    return answerMessage(box, IDOK);
}

bool waitIdle(DWORD processId, DWORD timeoutMs) {
    return waitUntil([&] { return waitMessageBox(processId, 0) == nullptr; }, timeoutMs);
}

void quitAnsweringEverything(HWND mainWindow, Process& process, bool save) {
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    // Up to five boxes are answered; the loop ends early once no box appears within five seconds.
    for (int i = 0; i < 5; ++i) {
        HWND box = waitProgramMessage(process.id, 5000);
        if (box == nullptr) break;
        const std::string text = messageBoxText(box);
        std::printf("at quit: %s\n", text.c_str());
        const bool quitQuestion = text.find("Save the setting value?") != std::string::npos;
        answerMessage(box, quitQuestion ? (save ? IDYES : IDNO) : IDOK);
    }
    if (!waitExit(process, 20000)) kill(process);
}

int countOf(const std::string& text, const std::string& piece) {
    int count = 0;
    // Searching again from at + 1 counts overlapping places: "aa" in "aaa" is found at 0 and at 1,
    // giving 2.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

}  // namespace wtest
