// GetTickCount64 for the compiler's runtime libraries, so that the 32-bit
// images load on Windows XP.
//
// The runtime of the posix thread model (winpthreads, under libstdc++'s
// threads, mutexes and condition variables) calls GetTickCount64 in its
// timed waits, and kernel32 has that function only from Vista on: an image
// importing it does not load on XP. The call goes through the import's
// address slot, __imp__GetTickCount64@0. Every 32-bit image links this file
// (cmake/PansetRuntime.cmake), whose definition of that slot the linker takes
// before the import library's, so no image imports the function; the
// runtime gets the count of GetTickCount with its wraps added instead, the
// same on every Windows version.
#include <windows.h>

#include "runtime/wrapping_tick.h"

namespace {

// Both are set before any code runs (constant initialisation): the runtime
// may wait before the program's constructors have run.
panset::TickState g_ticks{0};

ULONGLONG WINAPI tickCount64() {
    return panset::extendedTick(g_ticks, [] { return static_cast<std::uint32_t>(GetTickCount()); });
}

}  // namespace

extern "C" {
extern ULONGLONG(WINAPI* const tickCount64Slot)() __asm__("__imp__GetTickCount64@0");
ULONGLONG(WINAPI* const tickCount64Slot)() = tickCount64;
}
