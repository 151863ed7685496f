// What the parts of nplink.dll share: the process-wide instance, the tuning
// values, record allocation and host resolution.
#pragma once

#define NPLINK_BUILDING
#include "nplink/nplink.h"

#include <winsock2.h>

#include <cstdint>

#include "nplink/lan_channel.h"
#include "nplink/socket_win.h"

namespace nplink {

// The instance recorded by NpStartup (the library's own module if none was
// given), under which the hidden window classes are registered.
HINSTANCE windowInstance();

struct Tuning {
    std::uint32_t timeSeconds;
    std::uint32_t retryCount;
    std::uint32_t openCycles;
};
Tuning readTuning();

// A zero-filled record with the instance and the host (already checked);
// null when memory is short.
LanChannel* newRecord(const char* host);
// newRecord for a host the caller passed in: null when the host is not
// accepted or memory is short.
LanChannel* newHostRecord(const char* host);
// newHostRecord with the registry's tuning, for a port or status handle.
LanChannel* newTunedRecord(const char* host);
LanChannel* fromHandle(NpHandle handle);
NpHandle toHandle(LanChannel* record);

// Runs the calling thread's messages until `window` is gone. A quit message
// ends the loop early: the window is destroyed and the quit is posted again
// for the caller's own loop.
void runWindowLoop(HWND window);

}  // namespace nplink
