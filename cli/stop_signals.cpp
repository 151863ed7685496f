// The stop request from POSIX signals.
#include <poll.h>
#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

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

bool makeRoomForPrinters(int inFlight, std::string& error) {
    // Besides one per printer: the standard streams, name lookups, files.
    constexpr rlim_t kReserve = 32;
    const rlim_t needed = static_cast<rlim_t>(inFlight) + kReserve;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed) return true;
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0 && raised.rlim_cur >= needed) return true;
    error = std::to_string(inFlight) + " printers at once need " + std::to_string(needed) +
            " file descriptors, and this process may have " +
            std::to_string(std::max(limit.rlim_cur, raised.rlim_cur)) +
            "; raise the limit (ulimit -n) or give a smaller --jobs";
    return false;
}

bool standardOutputGone() {
    pollfd out{};
    out.fd = 1;
    out.events = POLLOUT;
    return ::poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace cli
}  // namespace panset
