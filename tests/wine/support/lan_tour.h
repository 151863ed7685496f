// The LAN way end to end, in real time: the real program, its LAN library
// (nplink.dll or the lxlink32 stand-in) and the print server stand-in with
// the printer simulator behind it, on a loopback address of the test's own.
// LAN conversations are slow (a read lasts at least 10.2 s), so one run
// walks through every command once.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "tools/driver/lan_port.h"
#include "tools/driver/link_monitor.h"
#include "tools/driver/printer_dialog.h"
#include "tools/driver/shell_driver.h"
#include "tools/driver/spooler_seed.h"
#include "tools/driver/wine_test.h"
#include "tools/printserver/print_server.h"

namespace lantest {

using namespace wtest;

struct LanProgram {
    const char* stem;     // "PANSETA2"
    const char* driver;   // a driver of the model the simulator answers
    const char* address;  // the print server's loopback address
    const char* name;     // printer and file names of the test
};

// The print server on the test's address; its NVRAM and its log of what the
// program sent in files of the output folder (read like the monitor's).
struct PrintServerRun {
    std::unique_ptr<printserver::Server> server;
    MonitorRun files;  // nvramFile and logFile only
};

// Starts the print server stand-in on the program's address, in the test's
// process; `mode` Printer serves the simulator of the program's model.
PrintServerRun startPrintServer(const LanProgram& program, printserver::DataMode mode);

// Chooses the printer in the selection dialog of a started program.
bool choosePrinter(const Process& process, const std::string& printerName);

// Answers every program message with OK until none comes for `quietMs`;
// returns how many there were.
int answerAll(DWORD processId, DWORD quietMs);

// A port name whose address part is empty or no address at all: the
// start-up read ends as the no-response failure at once, then the start-up
// asks whether to go on.
void unusableAddress(const LanProgram& program, const std::string& address);

// Start-up read, transfer, defaulting with its re-read, list printing, then
// (with `failures`) a print server that never answers and one that is gone;
// then the quit.
void tour(const LanProgram& program, bool failures = true);

}  // namespace lantest
