// Printer selection and the readiness checks run before every command.
#pragma once

#include <windows.h>

#include "printers/spooler_win.h"
#include "session/printer_target.h"

namespace panset {

// Dialog 190; on Chosen programState().printer is the chosen printer.
SelectionEnd PrinterSelectionDialog(HWND owner);

// Re-reads the chosen printer from the spooler. Updates JobCount and
// PortState.
SpoolerRead RefreshPortState();

// Ready when the printer may be used; otherwise the message was shown and
// the command is dropped.
Readiness CheckPrinterReady();

// The network test of PANSETA2 and PANSETB2: the spooler lists the port
// under exactly this name and it is an LPR port or one of the maker's
// TCP/IP monitor. False when the ports cannot be listed.
bool IsNetworkPort(const char* portName);

}  // namespace panset
