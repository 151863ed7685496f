// PANSETA2's start-up read reaches a printer that reports another model
// (the port monitor stand-in answers with a foreign model name): the program
// says so, owned by its main window, and offers the printer list again
// instead of working or ending; Cancel there ends it with 0, silently. A
// printer on an "/ipp" port ends the program after its message, without the
// printer list again and without a read.
#include <windows.h>

#include <string>

#include "tools/driver/link_monitor.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

using namespace wtest;

namespace {

const char kPrinter[] = "Model TR5100Ace";
const char kIppPrinter[] = "Ipp TR5100Ace";
const char kIppPort[] =
    "The selected printer port does not correspond to PANSET.\n\nChange the "
    "setting of Port.";
const char kOtherModel[] = "Different printer is connected. \n Confirm the connected printer";

bool choosePrinter(DWORD processId, const char* printer) {
    HWND selection = waitSelectionDialog(processId, 30000);
    WCHECK(selection != nullptr);
    if (selection == nullptr) return false;
    const int row = findRow(listRows(selection), printer);
    WCHECK(row >= 0);
    if (row < 0) return false;
    focusRow(selection, row);
    pressButton(selection, kSelectionOk);
    return true;
}

}  // namespace

int main() {
    SeedPrinter seed;
    seed.name = kPrinter;
    seed.driver = "Korvent TR5100Ace";
    seed.port = "USB001";
    WCHECK(addPrinter(seed));

    MonitorRun monitor = startMonitor("PANSETA2", "startup_model", "--wrong-model");
    Process process = start("PANSETA2.exe");
    if (choosePrinter(process.id, kPrinter)) {
        // Whatever the read says about single items, the start-up then
        // reports the other model.
        HWND box = waitMessageText(process.id, kOtherModel, 90000);
        WCHECK(box != nullptr);
        if (box != nullptr) {
            const ShellProgram& program = shellProgram("PANSETA2");
            WCHECK_EQ(windowText(box), std::string(program.caption));
            HWND owner = GetWindow(box, GW_OWNER);
            char name[32] = {};
            GetClassNameA(owner, name, sizeof name);
            WCHECK_EQ(std::string(name), std::string(program.windowClass));
            answerMessage(box, IDOK);
        }
        // Back to the printer list, not to the failed-read question.
        HWND selection = waitSelectionDialog(process.id, 20000);
        WCHECK(selection != nullptr);
        if (selection != nullptr) pressButton(selection, kSelectionCancel);
        WCHECK(waitProgramMessage(process.id, 1000) == nullptr);
        DWORD exitCode = 1;
        WCHECK(waitExit(process, 20000, &exitCode));
        WCHECK_EQ(exitCode, 0u);
    }
    stopMonitor(monitor);
    kill(process);

    SeedPrinter ipp;
    ipp.name = kIppPrinter;
    ipp.driver = "Korvent TR5100Ace";
    ipp.port = "USB002/ipp";
    WCHECK(addPrinter(ipp));
    Process ippRun = start("PANSETA2.exe");
    if (choosePrinter(ippRun.id, kIppPrinter)) {
        HWND box = waitProgramMessage(ippRun.id, 20000);
        WCHECK(box != nullptr);
        if (box != nullptr) {
            WCHECK_EQ(messageBoxText(box), std::string(kIppPort));
            answerMessage(box, IDOK);
        }
        WCHECK(waitSelectionDialog(ippRun.id, 2000) == nullptr);
        DWORD exitCode = 1;
        WCHECK(waitExit(ippRun, 20000, &exitCode));
        WCHECK_EQ(exitCode, 0u);
    }
    kill(ippRun);
    return finish();
}
