// Each program starts, lets the user choose a printer of its model, goes on
// without the printer after the failed first read, shows its main window
// (class = lower-case program stem, caption from its profile) and ends
// cleanly through the quit question. The other answers to the failed read:
// Retry lists the printers again, Abort ends the program; Cancel in the
// selection ends it silently and releases the single-instance mutex. Each
// program holds that mutex under the name its Windows version calls for
// (support/windows_row.h: the prefix may report another version).
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/windows_row.h"
#include "tools/driver/wine_test.h"

namespace {

// The running program holds its single-instance mutex under the name of the
// Windows version's row, and none under the other form.
void checkMutexName(const wtest::ShellProgram& program) {
    const std::string name = std::string(program.monitorWord) + " RemotePanel_Mutex";
    HANDLE held = OpenMutexA(SYNCHRONIZE, FALSE, wtest::objectName(name).c_str());
    WCHECK(held != nullptr);
    HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, wtest::otherObjectName(name).c_str());
    WCHECK(other == nullptr);
    if (held != nullptr) CloseHandle(held);
    if (other != nullptr) CloseHandle(other);
}

void checkEndsWithZero(wtest::Process& process) {
    DWORD exitCode = 1;
    WCHECK(wtest::waitExit(process, 20000, &exitCode));
    WCHECK_EQ(exitCode, 0u);
    wtest::kill(process);
}

void checkRetryThenCancel() {
    const wtest::ShellProgram& program = wtest::shellProgram("PANSETA2");
    wtest::Process process;
    HWND box = wtest::startToReadFailure(program, process, "Startup retry TR5100Ace");
    if (box == nullptr) {
        wtest::kill(process);
        return;
    }
    wtest::answerMessage(box, IDRETRY);
    HWND selection = wtest::waitSelectionDialog(process.id, 20000);
    WCHECK(selection != nullptr);
    if (selection != nullptr) wtest::pressButton(selection, wtest::kSelectionCancel);
    WCHECK(wtest::waitProgramMessage(process.id, 1000) == nullptr);  // silently
    checkEndsWithZero(process);

    // The mutex went with it: a new start reaches the selection again.
    wtest::Process again = wtest::start(program.exe);
    selection = wtest::waitSelectionDialog(again.id, 20000);
    WCHECK(selection != nullptr);
    if (selection != nullptr) wtest::pressButton(selection, wtest::kSelectionCancel);
    checkEndsWithZero(again);
}

void checkAbort() {
    wtest::Process process;
    HWND box =
        wtest::startToReadFailure(wtest::shellProgram("PANSETA1"), process, "Startup abort TR5100");
    if (box != nullptr) {
        wtest::answerMessage(box, IDABORT);
        checkEndsWithZero(process);
    }
    wtest::kill(process);
}

}  // namespace

int main() {
    wtest::checkReportedVersion();
    for (const char* stem : {"PANSETA2", "PANSETB2", "PANSET", "PANSETB1", "PANSETA1"}) {
        const wtest::ShellProgram& program = wtest::shellProgram(stem);
        wtest::Process process;
        HWND window = wtest::startToPages(program, process, std::string("Startup ") + stem);
        WCHECK(window != nullptr);
        if (window == nullptr) {
            wtest::kill(process);
            continue;
        }
        // The main window cannot be resized or maximised.
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        WCHECK((style & WS_THICKFRAME) == 0);
        WCHECK((style & WS_MAXIMIZEBOX) == 0);
        WCHECK((style & WS_MINIMIZEBOX) != 0);
        WCHECK(wtest::visiblePageOf(window) != nullptr);
        checkMutexName(program);
        const bool gridProgram = std::string(stem) == "PANSETB1" || std::string(stem) == "PANSETA1";
        if (gridProgram && !wtest::versionRowRun()) {
            // Screens of the 13-row grid for a person to look at.
            const char* names[] = {"MENU1", "MENU2", "HARDWARE", "ADJUST", "CONFIG"};
            for (int tab : {0, 3, 4}) {
                WCHECK(wtest::switchTab(window, tab) != nullptr);
                Sleep(1000);
                wtest::screenshot(std::string(stem) + "-" + names[tab]);
                Sleep(2000);
            }
        }
        wtest::quitWithoutSaving(window, process);
        wtest::kill(process);
    }
    checkRetryThenCancel();
    checkAbort();
    return wtest::finish();
}
