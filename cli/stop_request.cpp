/*
 * Keeps the run's stop reason in a lock-free atomic int shared by signal handlers and threads.
 * requestStop writes only while it holds None, so the first reason stays until clearStopRequest
 * resets it.
 */
#include "cli/stop_request.h"

#include <atomic>

namespace panset {
namespace cli {

namespace {

std::atomic<int> requested{static_cast<int>(StopReason::None)};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from signal handlers");

}  // namespace

void requestStop(StopReason reason) {
    int none = static_cast<int>(StopReason::None);
    requested.compare_exchange_strong(none, static_cast<int>(reason));
}

bool stopRequested() { return requested.load() != static_cast<int>(StopReason::None); }

StopReason stopReason() { return static_cast<StopReason>(requested.load()); }

int stoppedExitStatus(StopReason reason) {
    switch (reason) {
        case StopReason::Interrupt:
            // 128 plus the signal number: SIGINT is 2, SIGTERM 15.
            return 130;
        case StopReason::Terminate:
            return 143;
        case StopReason::OutputClosed:
        case StopReason::None:
            break;
    }
    // A lost output, or no reason, gives 2.
    return 2;
}

void clearStopRequest() { requested.store(static_cast<int>(StopReason::None)); }

}  // namespace cli
}  // namespace panset
