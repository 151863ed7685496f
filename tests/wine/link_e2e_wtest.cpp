// The printer conversations end to end, in real time: the real program, the
// real mailbox and the port monitor stand-in with the simulator behind it.
// In a prefix that reports another Windows version (windows_row.h) the run
// keeps to what that version decides: the mailbox names (the monitor serves
// only those), the data folder the working settings go to, and the trace
// log, which stays on drive C.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "tools/driver/link_monitor.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/windows_row.h"
#include "tools/driver/wine_test.h"

using namespace wtest;

namespace {

const char kPrinter[] = "Link TR5100Ace";
const char kNoResponse[] =
    "There is no response from Printer.\n\nThe current status is that Printer is not connected, "
    "Power off, or Offline.\n\nRe-start up the printer";
constexpr int kAmountCombo = 1429;
constexpr int kPitchCombo = 1103;

const char kWorkingFile[] = "tr51acel.ini";  // of an LCD printer
const char kTraceLog[] = "c:\\panseta2.log";

// The folder PANSETA2 starts in: its program folder, the data folder where
// the Windows version has no application-data folder for it.
std::string programFolder() {
    const std::string folder =
        outputFolder() + "link_e2e_" + (versionRowRun() ? windowsRow().wineVersion : "default");
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string appDataFile() {
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    return std::string(appData) + "\\Korvent\\Korvent Dot Matrix Printer utility\\" + kWorkingFile;
}

std::string programFolderFile() { return programFolder() + "\\" + kWorkingFile; }

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Starts PANSETA2, chooses the seeded printer and waits for the pages after
// the start-up read.
HWND startAndRead(Process& process) {
    process = start("PANSETA2.exe", "", programFolder());
    HWND selection = waitSelectionDialog(process.id, 30000);
    WCHECK(selection != nullptr);
    if (selection == nullptr) return nullptr;
    const int row = findRow(listRows(selection), kPrinter);
    WCHECK(row >= 0);
    focusRow(selection, row);
    pressButton(selection, kSelectionOk);
    const ShellProgram& program = shellProgram("PANSETA2");
    HWND main = waitWindow(process.id, program.windowClass, program.caption, 30000);
    WCHECK(main != nullptr);
    return main;
}

// Waits until the monitor's NVRAM dump shows `value` for the item.
bool waitNvram(const MonitorRun& monitor, const std::string& item, const std::string& value) {
    return waitUntil([&] { return nvramValue(monitor, item) == value; }, 20000);
}

// What does not depend on the Windows version: defaulting, list printing,
// and a monitor that never answers (a minute of waiting). Stops `monitor`.
void defaultListAndStall(HWND main, Process& process, MonitorRun& monitor) {
    // Defaulting, then the re-read 2000 ms later shows the printer's defaults.
    WCHECK(runConfirmedCommand(main, process.id, 40006,
                               "Return the settings to the factory default value?"));
    WCHECK(waitNvram(monitor, "MENU1   PITCH   ", "10 CPI "));
    WCHECK(waitUntil(
        [&] { return countOf(readTextFile(monitor.logFile), "?NVRAM  \\r\\x00") == 1; }, 30000));
    WCHECK(
        waitUntil([&] { return listText(visiblePageOf(main), kPitchCombo) == "10 CPI "; }, 20000));
    WCHECK(waitIdle(process.id, 30000));
    WCHECK(waitProgramMessage(process.id, 1000) == nullptr);

    // List printing ends with the print-finished question.
    WCHECK(runConfirmedCommand(main, process.id, 40020, "Print Setup list. \n\n Is it OK?"));
    HWND finished = waitDialogWithControl(process.id, 1060, 20000);
    WCHECK(finished != nullptr);
    screenshot("link_list_printed");
    if (finished != nullptr) PostMessageA(finished, WM_COMMAND, 1060, 0);
    WCHECK(countOf(readTextFile(monitor.logFile), "LIST   \\rEXIT   \\r") == 1);

    // A monitor that never answers: the bounded wait ends in the
    // no-response message and the program stays usable.
    stopMonitor(monitor);
    MonitorRun stalled = startMonitor("PANSETA2", "link_stall", "--stall");
    WCHECK(runConfirmedCommand(main, process.id, 40002,
                               "Get the setting information from Printer. \n\n Is it OK?"));
    const DWORD begin = GetTickCount();
    HWND box = waitProgramMessage(process.id, 90000);
    WCHECK(box != nullptr);
    if (box != nullptr) {
        const DWORD waited = GetTickCount() - begin;
        std::printf("no-response message after %lu ms\n", static_cast<unsigned long>(waited));
        WCHECK(waited >= 55000);
        WCHECK_EQ(messageBoxText(box), std::string(kNoResponse));
        answerMessage(box, IDOK);
    }
    WCHECK(switchTab(main, 4) != nullptr);
    stopMonitor(stalled);
}

}  // namespace

int main() {
    checkReportedVersion();
    SeedPrinter seed;
    seed.name = kPrinter;
    seed.driver = "Korvent TR5100Ace";
    seed.port = "USB001";
    WCHECK(addPrinter(seed));

    DeleteFileA(appDataFile().c_str());
    DeleteFileA(programFolderFile().c_str());
    // The trace log takes the printer's answers only when it exists.
    HANDLE trace = CreateFileA(kTraceLog, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(trace != INVALID_HANDLE_VALUE);
    if (trace != INVALID_HANDLE_VALUE) CloseHandle(trace);
    MonitorRun monitor = startMonitor("PANSETA2", "link_e2e", "--lcd --firmware 04D");
    Process process;
    HWND main = startAndRead(process);
    if (main == nullptr) {
        stopMonitor(monitor);
        kill(process);
        return finish();
    }

    // The start-up read of an LCD printer: no message, the pages show its
    // values and AMOUNT offers the 14 LCD values. The window answers during
    // the read: once the query has reached the printer, wait for the busy
    // notice to go.
    WCHECK(waitUntil(
        [&] { return readTextFile(monitor.logFile).find("?NVRAM  \\r") != std::string::npos; },
        30000));
    WCHECK(waitIdle(process.id, 30000));
    WCHECK(waitProgramMessage(process.id, 500) == nullptr);
    HWND adjust = switchTab(main, 3);
    WCHECK(adjust != nullptr);
    WCHECK_EQ(SendDlgItemMessageA(adjust, kAmountCombo, CB_GETCOUNT, 0, 0), 14);
    WCHECK_EQ(listText(adjust, kAmountCombo), std::string("AUTO   "));
    screenshot("link_lcd_read");
    const std::string startUpLog = readTextFile(monitor.logFile);
    WCHECK(startUpLog.find("?MODEL  \\r?OPTION \\r?VER    \\r?NVRAM  \\r") != std::string::npos);

    // A transfer: the printer's NVRAM takes the changed PITCH.
    HWND menu1 = switchTab(main, 0);
    chooseInList(menu1, kPitchCombo, 7);
    WCHECK(waitUntil([&] { return listText(menu1, kPitchCombo) == "17 CPI "; }, 5000));
    WCHECK(runConfirmedCommand(main, process.id, 40005, "Change to the setting value?"));
    WCHECK(waitNvram(monitor, "MENU1   PITCH   ", "17 CPI "));
    const std::string afterTransfer = readTextFile(monitor.logFile);
    WCHECK(afterTransfer.find("MENU1  :EMULATE:DPL24C+\\rFONT   :COUR 10") != std::string::npos);
    WCHECK(afterTransfer.find("SAVE   \\rEXIT   \\r") != std::string::npos);
    // FirmwareLevel 3 from "04D": no AUTO-PR line.
    WCHECK(afterTransfer.find("AUTO-PR:") == std::string::npos);

    // The trace log on drive C took the printer's answers.
    WIN32_FILE_ATTRIBUTE_DATA traced{};
    WCHECK(GetFileAttributesExA(kTraceLog, GetFileExInfoStandard, &traced));
    WCHECK(traced.nFileSizeLow > 0);

    if (versionRowRun()) {
        stopMonitor(monitor);
    } else {
        defaultListAndStall(main, process, monitor);
    }

    // The quit stores the working settings under the LCD name, in the data
    // folder of the Windows version: the application-data folder, or the
    // program folder.
    quitAnsweringEverything(main, process, true);
    WCHECK_EQ(exists(appDataFile()), windowsRow().appDataFolder);
    WCHECK_EQ(exists(programFolderFile()), !windowsRow().appDataFolder);
    DeleteFileA(kTraceLog);
    return finish();
}
