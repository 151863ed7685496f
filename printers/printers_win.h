// Printer selection and the readiness checks run before every command.
#pragma once

#include <windows.h>

namespace panset {

// Dialog 190: 1 OK (programState().printer is the chosen printer), 2 Cancel,
// 3 no printer of the model is installed.
INT_PTR PrinterSelectionDialog(HWND owner);

// Re-reads the chosen printer from the spooler: 0 done, 1 cannot be opened,
// 2 information not readable, 4 no memory. Updates JobCount and PortState.
int RefreshPortState();

// 0 when the printer may be used; otherwise the message was shown and the
// command is dropped: 1 jobs waiting, 2 deleted, 4 not readable, 8 no
// memory, 16 port state not usable.
int CheckPrinterReady();

}  // namespace panset
