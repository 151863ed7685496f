// The stop request from POSIX signals.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "cli/stop_request.h"

namespace panset {
namespace cli {

namespace {

extern "C" void onStopSignal(int signal) {
    if (stopRequested()) _exit(128 + signal);  // the second signal: at once
    requestStop(signal == SIGTERM ? StopReason::Terminate : StopReason::Interrupt);
}

}  // namespace

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Calls in progress are restarted: every wait of a conversation is
    // bounded, and the request is looked at between steps.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

bool standardOutputGone() {
    pollfd out{};
    out.fd = 1;
    out.events = POLLOUT;
    return ::poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace cli
}  // namespace panset
