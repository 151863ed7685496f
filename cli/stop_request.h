// A request to stop the run: Ctrl-C, SIGTERM (Ctrl-Break on Windows) or an
// output nobody reads any more. Once it is made no new printer is started,
// and every running conversation ends with its closing block at its next
// step. A second signal ends the process at once.
#pragma once

#include <string>

namespace panset {
namespace cli {

// Why the run stops.
enum class StopReason : int {
    None = 0,
    Interrupt,    // SIGINT, Ctrl-C, Ctrl-Break
    Terminate,    // SIGTERM, the console closing
    OutputClosed  // a write of the report failed
};

// Safe to call from a signal handler. The first reason made stays.
void requestStop(StopReason reason);
bool stopRequested();
StopReason stopReason();
// The exit status of a run stopped for `reason`: 130, 143, or 2 for a lost output.
int stoppedExitStatus(StopReason reason);
// Forgets a request (each in-process run starts afresh).
void clearStopRequest();

// Installs the handlers of the platform: SIGINT and SIGTERM make the
// request (a second one ends the process), SIGPIPE is ignored so that a
// closed pipe shows as a failed write; on Windows the console handler.
void installStopHandlers();

// Makes room for `inFlight` printers at once, each with a connection and a
// thread of its own: raises the process's descriptor and thread limits up
// to what the system allows, and checks the system's room for threads
// (threads-max, pid_max, the control group's pids.max); false with what to
// do when that is not enough.
bool makeRoomForPrinters(int inFlight, std::string& error);

// Whether the standard output leads nowhere any more: a pipe whose reader
// has gone. Asked before work whose report nobody would read.
bool standardOutputGone();

}  // namespace cli
}  // namespace panset
