// The stop request from the console: Ctrl-C and Ctrl-Break, and the
// console closing.
#include <windows.h>

#include "cli/stop_request.h"

namespace panset {
namespace cli {

namespace {

BOOL WINAPI onConsoleEvent(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (stopRequested()) ExitProcess(interrupt ? 130 : 143);  // the second one: at once
    requestStop(interrupt ? StopReason::Interrupt : StopReason::Terminate);
    return TRUE;
}

}  // namespace

void installStopHandlers() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

// Windows sets no per-process limit on sockets that a fleet would meet.
bool makeRoomForPrinters(int, std::string&) { return true; }

// A closed pipe shows when the report is written.
bool standardOutputGone() { return false; }

}  // namespace cli
}  // namespace panset
