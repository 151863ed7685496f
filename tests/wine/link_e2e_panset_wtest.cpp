// PANSET's printer conversations end to end, in real time: the real program,
// the real mailbox and the port monitor stand-in with the simulator behind
// it. PANSET asks with its own query blocks (EXIT inside them, no options),
// writes its own transfer stream (no GAP-ADJ group, lines chosen by model
// and firmware) and always sends DEFAULT for Initializing.
#include <windows.h>

#include <string>

#include "tools/driver/link_monitor.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

using namespace wtest;

namespace {

// The TR2850+ (model code 17): its transfer has no WIDTH line; a firmware
// code after the profile's seven ("08H", level 7) adds BANDCTL, TOF-CTL and
// AUTO-PR.
const char kPrinter[] = "Link TR2850+";
constexpr int kPitchCombo = 1103;

}  // namespace

int main() {
    SeedPrinter seed;
    seed.name = kPrinter;
    seed.driver = "Korvent TR2850+";
    seed.port = "USB001";
    WCHECK(addPrinter(seed));

    MonitorRun monitor = startMonitor("PANSET", "link_e2e_panset", "--firmware 08H");
    Process process = start("PANSET.exe");
    HWND main = nullptr;
    HWND selection = waitSelectionDialog(process.id, 30000);
    WCHECK(selection != nullptr);
    if (selection != nullptr) {
        const int row = findRow(listRows(selection), kPrinter);
        WCHECK(row >= 0);
        focusRow(selection, row);
        pressButton(selection, kSelectionOk);
        const ShellProgram& program = shellProgram("PANSET");
        main = waitWindow(process.id, program.windowClass, program.caption, 30000);
    }
    WCHECK(main != nullptr);
    if (main == nullptr) {
        stopMonitor(monitor);
        kill(process);
        return finish();
    }

    // The start-up read: one block with EXIT inside, no separate EXIT, and
    // the pages show the printer's values without a message. The window
    // answers during the read: once the query has reached the printer, wait
    // for the busy notice to go.
    WCHECK(waitUntil(
        [&] {
            return readTextFile(monitor.logFile)
                       .find("?MODEL  \\r?VER    \\r?NVRAM  \\rEXIT   \\r") != std::string::npos;
        },
        30000));
    WCHECK(waitIdle(process.id, 30000));
    WCHECK(waitProgramMessage(process.id, 500) == nullptr);
    const std::string startUpLog = readTextFile(monitor.logFile);
    WCHECK(startUpLog.find("?OPTION") == std::string::npos);
    WCHECK_EQ(countOf(startUpLog, "EXIT   \\r"), 1);
    HWND menu1 = switchTab(main, 0);
    WCHECK(menu1 != nullptr);
    WCHECK_EQ(listText(menu1, kPitchCombo), std::string("10 CPI "));
    screenshot("link_panset_read");

    // A transfer: the printer's NVRAM takes the changed PITCH; the stream
    // has the lines of this model and firmware and no GAP-ADJ group.
    chooseInList(menu1, kPitchCombo, 7);
    WCHECK(waitUntil([&] { return listText(menu1, kPitchCombo) == "17 CPI "; }, 5000));
    WCHECK(runConfirmedCommand(main, process.id, 40005, "Change to the setting value?"));
    WCHECK(waitUntil([&] { return nvramValue(monitor, "MENU1   PITCH   ") == "17 CPI "; }, 20000));
    WCHECK(waitIdle(process.id, 30000));
    const std::string afterTransfer = readTextFile(monitor.logFile);
    WCHECK(afterTransfer.find("MENU1  :EMULATE:DPL24C+\\rFONT   :COUR 10") != std::string::npos);
    WCHECK(afterTransfer.find("PITCH  :17 CPI ") != std::string::npos);
    WCHECK(afterTransfer.find("AUTO-PR:") != std::string::npos);
    WCHECK(afterTransfer.find("TOF-CTL:") != std::string::npos);
    WCHECK(afterTransfer.find("WIDTH  :") == std::string::npos);
    WCHECK(afterTransfer.find("GAP-ADJ:") == std::string::npos);
    WCHECK(afterTransfer.find("SAVE   \\rEXIT   \\r") != std::string::npos);

    // Initializing sends DEFAULT; the re-read shows the printer's defaults.
    WCHECK(runConfirmedCommand(main, process.id, 40006,
                               "Return the settings to the factory default value?"));
    WCHECK(waitUntil([&] { return nvramValue(monitor, "MENU1   PITCH   ") == "10 CPI "; }, 20000));
    WCHECK(
        waitUntil([&] { return listText(visiblePageOf(main), kPitchCombo) == "10 CPI "; }, 20000));
    // The pages show the defaults once DEFAULT is sent; the re-read follows
    // 2000 ms after the write, with the window answering in between.
    WCHECK(waitUntil(
        [&] { return countOf(readTextFile(monitor.logFile), "?NVRAM  \\rEXIT   \\r") == 2; },
        30000));
    WCHECK(waitIdle(process.id, 30000));
    WCHECK(waitProgramMessage(process.id, 1000) == nullptr);
    const std::string afterDefault = readTextFile(monitor.logFile);
    WCHECK_EQ(countOf(afterDefault, "DEFAULT\\r"), 1);
    WCHECK(afterDefault.find("INITIAL") == std::string::npos);
    WCHECK_EQ(countOf(afterDefault, "?NVRAM  \\rEXIT   \\r"), 2);

    // List printing ends with the print-finished question.
    WCHECK(runConfirmedCommand(main, process.id, 40020, "Print Setup list. \n\n Is it OK?"));
    HWND finished = waitDialogWithControl(process.id, 1060, 20000);
    WCHECK(finished != nullptr);
    if (finished != nullptr) PostMessageA(finished, WM_COMMAND, 1060, 0);
    WCHECK(waitUntil(
        [&] { return countOf(readTextFile(monitor.logFile), "LIST   \\rEXIT   \\r") == 1; },
        10000));

    quitAnsweringEverything(main, process);
    stopMonitor(monitor);
    return finish();
}
