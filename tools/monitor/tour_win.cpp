// The try-it-out companion of scripts/run.sh: puts a printer of the model on
// "USB001" into the prefix's spooler, starts the port monitor stand-in for
// it, and starts the program. With --lan the printer is on a network port
// whose name carries ADDRESS, and the print server stand-in serves it there
// over TCP instead. Interactive: waits until the program ends. Scripted
// (--tour): selects the printer, reads, changes a value, transfers, defaults
// and prints the list, taking a screenshot of each screen.
//   pxtour PROGRAM [--tour] [--nvram FILE] [--lan ADDRESS]
#include <windows.h>

#include <cstdio>
#include <string>

#include "settings/profile.h"
#include "tools/driver/lan_port.h"
#include "tools/driver/link_monitor.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"

using namespace wtest;

namespace {

// The first driver name of the program's profile (PANSETA2's for a name it
// does not know): the simulators answer with the first model of a list.
std::string driverOf(const std::string& program) {
    const panset::ModelProfile* chosen = &panset::profilePanseta2();
    for (const panset::ModelProfile* profile : panset::allProfiles()) {
        if (profile->programStem == program) chosen = profile;
    }
    return chosen->driverNames.front().name;
}

void step(const char* what) {
    std::printf("tour: %s\n", what);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : "PANSETA2";
    bool tour = false;
    std::string nvram;
    std::string lanAddress;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tour") tour = true;
        if (arg == "--nvram" && i + 1 < argc) nvram = argv[++i];
        if (arg == "--lan" && i + 1 < argc) lanAddress = argv[++i];
    }
    const bool lan = !lanAddress.empty();
    const std::string printerName = std::string(lan ? "Try LAN " : "Try ") + driverOf(program);
    SeedPrinter seed;
    seed.name = printerName;
    seed.driver = driverOf(program);
    seed.port = "USB001";
    const bool added =
        lan ? addLanPrinter(program, printerName, seed.driver, lanPortName(program, lanAddress))
            : addPrinter(seed);
    if (!added) {
        std::printf("could not add the printer %s\n", printerName.c_str());
        return 1;
    }
    if (!nvram.empty()) DeleteFileA(nvram.c_str());
    const std::string nvramOption = nvram.empty() ? "" : " --nvram \"" + nvram + "\"";
    MonitorRun monitor;
    if (lan) {
        std::printf("print server stand-in on %s, port %s\n", lanAddress.c_str(),
                    lanPortName(program, lanAddress).c_str());
        monitor.process =
            start("printserver.exe", lanAddress + " --data printer:" + program +
                                         " --no-status --lifetime 86400" + nvramOption);
    } else {
        monitor.process = start("pxmonitor.exe", program + " --global" + nvramOption);
    }
    Sleep(500);

    Process process = start(program + ".exe");
    if (!tour) {
        waitExit(process, INFINITE);
        kill(monitor.process);
        return 0;
    }

    // A tour that cannot go on leaves nothing running behind it.
    auto abandon = [&]() {
        kill(process);
        kill(monitor.process);
        return 1;
    };
    const ShellProgram& shell = shellProgram(program);
    step("select the printer");
    HWND selection = waitSelectionDialog(process.id, 30000);
    if (selection == nullptr) return abandon();
    screenshot("tryout-1-selection");
    focusRow(selection, findRow(listRows(selection), printerName));
    pressButton(selection, kSelectionOk);
    HWND main = waitWindow(process.id, shell.windowClass, shell.caption, 30000);
    if (main == nullptr) return abandon();
    step("start-up read");
    // The window answers during the read: once the printer list is gone,
    // wait for the busy notice to come and go.
    waitUntil([&] { return !IsWindow(selection); }, 30000);
    waitMessageBox(process.id, 10000);
    waitIdle(process.id, 60000);
    screenshot("tryout-2-read");

    step("change PITCH on MENU1 and transfer");
    HWND menu1 = switchTab(main, 0);
    chooseInList(menu1, 1103, 7);
    Sleep(500);
    runConfirmedCommand(main, process.id, 40005, "Change to the setting value?");
    waitIdle(process.id, 30000);
    screenshot("tryout-3-transferred");

    step("defaulting");
    runConfirmedCommand(main, process.id, 40006,
                        "Return the settings to the factory default value?");
    // The write shows its busy notice, then the re-read follows 2000 ms
    // after it with a busy notice of its own: wait for both.
    Sleep(1000);
    waitIdle(process.id, 60000);
    Sleep(2500);
    waitIdle(process.id, 60000);
    screenshot("tryout-4-defaulted");

    step("list printing");
    runConfirmedCommand(main, process.id, 40020, "Print Setup list. \n\n Is it OK?");
    HWND finished = waitDialogWithControl(process.id, 1060, 40000);
    screenshot("tryout-5-list");
    if (finished != nullptr) PostMessageA(finished, WM_COMMAND, 1060, 0);

    step("quit");
    quitAnsweringEverything(main, process);
    kill(monitor.process);
    std::printf("tour done; the simulator's NVRAM is in %s\n", nvram.c_str());
    return failures() == 0 ? 0 : 1;
}
