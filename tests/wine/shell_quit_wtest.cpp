// PANSETA2 with a printer that drops the connection: the port monitor
// stand-in loses it after the first block, so the start-up read fails
// half-way. Quitting then (No to the quit question) warns that the printer
// did not respond, owned by the main window, before the window goes away,
// and the program still ends with 0. In a second run, Defaulting whose write
// fails shows the no-response message at once, reads nothing after it, and
// the quit warns again. In a third, the working settings file is read-only:
// Yes to the quit question shows the failure and keeps the window (the
// values are not lost); the second quit, answered No, ends the program.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tools/driver/link_monitor.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

using namespace wtest;

namespace {

const char kPrinter[] = "Quit TR5100Ace";
const char kReadFailed[] = "Failure in reading settings from printer. \n Continue?";
const char kQuit[] = "Quit PANSET. \n\n Save the setting value?";
const char kTurnOn[] = "No response from Printer. Turn on the printer";
const char kNoResponse[] =
    "There is no response from Printer.\n\nThe current status is that Printer is not connected, "
    "Power off, or Offline.\n\nRe-start up the printer";
const char kWorkingFileFailed[] = "Failed to open the temporary setting file \"panset.ini\" ";
constexpr int kBusyText = 1054;

// Chooses the seeded printer and works without it after the failed read.
HWND startWithoutPrinter(Process& process) {
    process = start("PANSETA2.exe");
    HWND selection = waitSelectionDialog(process.id, 30000);
    WCHECK(selection != nullptr);
    if (selection == nullptr) return nullptr;
    const int row = findRow(listRows(selection), kPrinter);
    WCHECK(row >= 0);
    if (row < 0) return nullptr;
    focusRow(selection, row);
    pressButton(selection, kSelectionOk);
    HWND question = waitMessageText(process.id, kReadFailed, 90000);
    WCHECK(question != nullptr);
    if (question == nullptr) return nullptr;
    answerMessage(question, IDIGNORE);
    const ShellProgram& program = shellProgram("PANSETA2");
    HWND main = waitWindow(process.id, program.windowClass, program.caption, 20000);
    WCHECK(main != nullptr);
    return main;
}

void checkQuitWarning() {
    // The start token goes through, the query is lost.
    MonitorRun monitor = startMonitor("PANSETA2", "shell_quit", "--lose-after 1");
    Process process;
    HWND main = startWithoutPrinter(process);
    if (main != nullptr) {
        // The monitor saw the start of the conversation and nothing after it.
        const std::string log = readTextFile(monitor.logFile);
        WCHECK(log.find("?MODEL") == std::string::npos);

        PostMessageA(main, WM_CLOSE, 0, 0);
        HWND quit = waitProgramMessage(process.id, 10000);
        WCHECK(quit != nullptr);
        if (quit != nullptr) {
            WCHECK_EQ(messageBoxText(quit), std::string(kQuit));
            answerMessage(quit, IDNO);
        }
        HWND warning = waitProgramMessage(process.id, 10000);
        WCHECK(warning != nullptr);
        if (warning != nullptr) {
            WCHECK_EQ(messageBoxText(warning), std::string(kTurnOn));
            WCHECK_EQ(windowText(warning), std::string("PANSET for TR5100Ace "));
            WCHECK(GetWindow(warning, GW_OWNER) == main);
            // The main window is still there while the warning shows.
            WCHECK(IsWindow(main) && IsWindowVisible(main));
            answerMessage(warning, IDOK);
        }
        DWORD exitCode = 1;
        WCHECK(waitExit(process, 20000, &exitCode));
        WCHECK_EQ(exitCode, 0u);
    }
    stopMonitor(monitor);
    kill(process);
}

void checkFailedDefaulting() {
    // The start-up read gets no answer, which leaves the exchange flag clear.
    MonitorRun silent = startMonitor("PANSETA2", "shell_silent", "--no-answer");
    Process process;
    HWND main = startWithoutPrinter(process);
    stopMonitor(silent);
    if (main != nullptr) {
        // The defaulting write gets its start token through and loses the
        // rest.
        MonitorRun monitor = startMonitor("PANSETA2", "shell_default", "--lose-after 1");
        WCHECK(runConfirmedCommand(main, process.id, 40006,
                                   "Return the settings to the factory default value?"));
        const DWORD begin = GetTickCount();
        HWND box = waitProgramMessage(process.id, 60000);
        WCHECK(box != nullptr);
        if (box != nullptr) {
            // A read after the failed write would come 2000 ms later and
            // wait 5000 ms more for the lost exchange before this message.
            const DWORD waited = GetTickCount() - begin;
            std::printf("no-response message after %lu ms\n", static_cast<unsigned long>(waited));
            WCHECK(waited < 6500);
            WCHECK_EQ(messageBoxText(box), std::string(kNoResponse));
            WCHECK(GetWindow(box, GW_OWNER) == main);
            answerMessage(box, IDOK);
        }
        // No read follows: neither its busy notice nor another message.
        WCHECK(waitDialogWithControl(process.id, kBusyText, 4000) == nullptr);
        WCHECK(waitProgramMessage(process.id, 1000) == nullptr);
        // The closing block was lost too: the quit warns.
        PostMessageA(main, WM_CLOSE, 0, 0);
        HWND quit = waitProgramMessage(process.id, 10000);
        WCHECK(quit != nullptr);
        if (quit != nullptr) answerMessage(quit, IDNO);
        HWND warning = waitProgramMessage(process.id, 10000);
        WCHECK(warning != nullptr);
        if (warning != nullptr) {
            WCHECK_EQ(messageBoxText(warning), std::string(kTurnOn));
            answerMessage(warning, IDOK);
        }
        WCHECK(waitExit(process, 20000));
        stopMonitor(monitor);
    }
    kill(process);
}

void checkQuitKeepsTheWindowWhenTheValuesCannotBeStored() {
    const std::string working = workingSettingsFile("tr51ace.ini");
    WCHECK(writeWorkingSettings("tr51ace.ini", std::string(137, '\0')));
    WCHECK(SetFileAttributesA(working.c_str(), FILE_ATTRIBUTE_READONLY));
    MonitorRun silent = startMonitor("PANSETA2", "shell_readonly", "--no-answer");
    Process process;
    HWND main = startWithoutPrinter(process);
    stopMonitor(silent);
    if (main != nullptr) {
        PostMessageA(main, WM_CLOSE, 0, 0);
        HWND quit = waitProgramMessage(process.id, 10000);
        WCHECK(quit != nullptr);
        if (quit != nullptr) answerMessage(quit, IDYES);
        HWND failure = waitProgramMessage(process.id, 10000);
        WCHECK(failure != nullptr);
        if (failure != nullptr) {
            WCHECK_EQ(messageBoxText(failure), std::string(kWorkingFileFailed));
            answerMessage(failure, IDOK);
        }
        // The quit was cancelled: no further message, the window stays.
        WCHECK(waitProgramMessage(process.id, 2000) == nullptr);
        WCHECK(IsWindow(main) && IsWindowVisible(main));
        WCHECK(!waitExit(process, 500));
        // The file kept its old bytes.
        WCHECK_EQ(readWorkingSettings("tr51ace.ini"), std::string(137, '\0'));

        PostMessageA(main, WM_CLOSE, 0, 0);
        HWND again = waitProgramMessage(process.id, 10000);
        WCHECK(again != nullptr);
        if (again != nullptr) {
            WCHECK_EQ(messageBoxText(again), std::string(kQuit));
            answerMessage(again, IDNO);
        }
        DWORD exitCode = 1;
        WCHECK(waitExit(process, 20000, &exitCode));
        WCHECK_EQ(exitCode, 0u);
    }
    kill(process);
    SetFileAttributesA(working.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(working.c_str());
}

}  // namespace

int main() {
    SeedPrinter seed;
    seed.name = kPrinter;
    seed.driver = "Korvent TR5100Ace";
    seed.port = "USB001";
    WCHECK(addPrinter(seed));
    checkQuitWarning();
    checkFailedDefaulting();
    checkQuitKeepsTheWindowWhenTheValuesCannotBeStored();
    return finish();
}
