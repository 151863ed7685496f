// The spooler's side of the printer checks, for every front end: the
// printers and ports it lists, one printer's level-2 information and the
// network-port tests. Nothing here reads the program's state.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "printers/port_rules.h"
#include "session/printer_target.h"
#include "settings/profile.h"

namespace panset {

// One enumerated printer with every text in the ANSI code page.
struct EnumeratedPrinter {
    std::string serverName, printerName, shareName, portName, driverName, comment, location,
        separatorFile, printProcessor, dataType, parameters;
    std::wstring printerNameWide;
    DWORD attributes = 0;
    DWORD status = 0;
};

// The local printers and connections, by the wide spooler calls or the
// narrow ones; empty when the spooler cannot list them.
std::vector<EnumeratedPrinter> EnumerateSpoolerPrinters(bool wide);

// The port names under the system LPR port monitor's key; empty without it.
std::vector<std::string> LprPortNames();

// The network test of the newer programs on the spooler's port list: the
// port is listed under exactly this name and is an LPR port or one of the
// TCP/IP monitor `monitorDescription` names. False when the ports cannot be
// listed.
bool IsSpoolerNetworkPort(const std::string& portName, const std::string& monitorDescription);

// The network test that `profile`'s programs apply.
NetworkPortTest NetworkPortTestOf(const ModelProfile& profile);

// Reads one printer's level-2 information into `printer` (job count, port
// class, port and driver names); a printer that cannot be opened gets the
// port class Unsupported. The names are in `printer` before `networkPort`
// is asked.
SpoolerRead ReadSpoolerPrinter(PrinterTarget& printer, bool wide,
                               const NetworkPortTest& networkPort);

}  // namespace panset
