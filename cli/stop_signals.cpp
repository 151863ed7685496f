// The stop request from POSIX signals.
#include <poll.h>
#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/side_by_side.h"
#include "cli/stop_request.h"

namespace panset {
namespace cli {

namespace {

extern "C" void onStopSignal(int signal) {
    if (stopRequested()) _exit(128 + signal);  // the second signal: at once
    requestStop(signal == SIGTERM ? StopReason::Terminate : StopReason::Interrupt);
}

// Besides one per printer: the main thread and the library's helpers.
constexpr long kReserveThreads = 8;

// The first number in a file of the kernel's, or -1 ("max" and missing
// files mean no limit).
long numberIn(const std::string& path) {
    std::ifstream file(path);
    long value = -1;
    if (!(file >> value)) return -1;
    return value;
}

// The cgroup (v2) this process runs in, as a folder under /sys/fs/cgroup.
std::string cgroupFolder() {
    std::ifstream file("/proc/self/cgroup");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("0::", 0) == 0) return "/sys/fs/cgroup" + line.substr(3);
    }
    return "";
}

// Threads the system may still start, and the setting that says so; a
// negative room when nothing limits it.
struct ThreadRoom {
    long room = -1;
    std::string limit;
};

ThreadRoom systemThreadRoom() {
    ThreadRoom tightest;
    auto consider = [&](long room, const std::string& limit) {
        room = std::max(0L, room);
        if (tightest.room < 0 || room < tightest.room) tightest = {room, limit};
    };
    // "1/345": threads running, and in all.
    std::ifstream loadavg("/proc/loadavg");
    std::string skip, counts;
    long running = 0;
    if (loadavg >> skip >> skip >> skip >> counts) {
        const std::size_t slash = counts.find('/');
        if (slash != std::string::npos) running = std::atol(counts.c_str() + slash + 1);
    }
    for (const char* name : {"threads-max", "pid_max"}) {
        const long most = numberIn(std::string("/proc/sys/kernel/") + name);
        if (most > 0) consider(most - running, std::string("kernel.") + name);
    }
    const std::string cgroup = cgroupFolder();
    if (!cgroup.empty()) {
        const long most = numberIn(cgroup + "/pids.max");
        const long now = numberIn(cgroup + "/pids.current");
        if (most > 0 && now >= 0) consider(most - now, "the control group's pids.max");
    }
    return tightest;
}

// Whether the `threads` that `inFlight` printers run on may be started;
// raises the process limit up to what is allowed.
bool makeRoomForThreads(int threads, int inFlight, std::string& error) {
    const long needed = threads + kReserveThreads;
    const std::string ask =
        std::to_string(inFlight) + " printers at once need " + std::to_string(threads) + " threads";
    rlimit limit{};
    if (geteuid() != 0 && getrlimit(RLIMIT_NPROC, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < static_cast<rlim_t>(needed)) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY
                              ? static_cast<rlim_t>(needed)
                              : std::min(static_cast<rlim_t>(needed), limit.rlim_max);
        if (setrlimit(RLIMIT_NPROC, &raised) != 0 ||
            raised.rlim_cur < static_cast<rlim_t>(needed)) {
            error = ask + ", and this user may have " +
                    std::to_string(std::max(limit.rlim_cur, raised.rlim_cur)) +
                    " processes and threads in all; raise the limit (ulimit -u) or give a "
                    "smaller --jobs";
            return false;
        }
    }
    const ThreadRoom room = systemThreadRoom();
    if (room.room >= 0 && room.room < needed) {
        error = ask + ", and the system has room for " + std::to_string(room.room) + " more (" +
                room.limit + "); raise it or give a smaller --jobs";
        return false;
    }
    return true;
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
    if (inFlight > 1 && !makeRoomForThreads(side_by_side::threadsFor(inFlight), inFlight, error)) {
        return false;
    }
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
