// Quitting PANSETA2 after an exchange the printer never completed: the port
// monitor stand-in loses the connection after the first block, so the
// start-up read fails half-way. The quit question answered No then warns
// that the printer did not respond, owned by the main window, before the
// window goes away, and the program still ends with 0.
#include <windows.h>

#include <string>

#include "support/link_monitor.h"
#include "support/printer_dialog.h"
#include "support/shell_driver.h"
#include "support/spooler_seed.h"
#include "support/wine_test.h"

using namespace wtest;

namespace {

const char kPrinter[] = "Quit TR5100Ace";
const char kReadFailed[] = "Failure in reading settings from printer. \n Continue?";
const char kQuit[] = "Quit PANSET. \n\n Save the setting value?";
const char kTurnOn[] = "No response from Printer. Turn on the printer";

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

}  // namespace

int main() {
    SeedPrinter seed;
    seed.name = kPrinter;
    seed.driver = "Korvent TR5100Ace";
    seed.port = "USB001";
    WCHECK(addPrinter(seed));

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
    return finish();
}
