// The chosen printer and the class of its port.
#pragma once

#include <cstdint>
#include <string>

namespace panset {

enum class PortState : std::int32_t {
    Ready = 0,        // local port, the mailbox way
    NetworkPort = 1,  // the LAN way
    FilePort = 2,
    Paused = 3,
    BidiOff = 4,
    Offline = 5,
    SeparatorPage = 6,
    Unsupported = 255,
};

// The readiness check before every printer command: Ready, or why the
// printer is refused (its message has been shown).
enum class Readiness : int {
    Ready = 0,
    JobsWaiting = 1,
    Deleted = 2,
    NotReadable = 4,
    NoMemory = 8,
    PortUnusable = 16,
};

constexpr int kModelCodeUndecided = 0;
constexpr int kModelCodeOther = 255;

// Text fields are kept as strings here; their width (260 or 256 bytes by
// program, including the terminator) bounds what is stored.
struct PrinterTarget {
    std::string printerName;
    std::wstring printerNameWide;  // only with the wide spooler calls
    std::string portName;
    PortState portState = PortState::Unsupported;
    std::string driverName;
    std::int32_t modelCode = kModelCodeUndecided;
    std::uint32_t jobCount = 0;
    std::string deviceAddress;  // filled by the LAN link
};

}  // namespace panset
