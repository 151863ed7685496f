// A 64-bit millisecond count from the 32-bit tick that wraps every 49.7 days
// (GetTickCount, the tick every Windows version has).
#pragma once

#include <atomic>
#include <cstdint>

namespace panset {

// One count's memory: the wraps seen so far in the high half, the last tick
// read in the low half. Start it at 0.
using TickState = std::atomic<std::uint64_t>;

static_assert(TickState::is_always_lock_free, "the count is read from any thread, lock-free");

// Reads the tick with `readTick` and returns it with the wraps seen since
// the state was set up above it: a reading below the one before means the
// tick wrapped in between. Safe from any number of threads: the tick is read
// after the state, so it is never older than the tick the state holds, and
// a reading that races another and stores an older tick over a newer one
// only makes the next reading find the same wrap from there. The count
// stays right as long as it is read at least once every 49.7 days; a longer
// gap loses whole wraps, which shifts the count but never makes it go back.
template <typename ReadTick>
std::uint64_t extendedTick(TickState& state, ReadTick readTick) {
    const std::uint64_t seen = state.load();
    const std::uint32_t now = readTick();
    std::uint64_t wraps = seen >> 32;
    if (now < static_cast<std::uint32_t>(seen)) ++wraps;
    const std::uint64_t next = wraps << 32 | now;
    state.store(next);
    return next;
}

}  // namespace panset
