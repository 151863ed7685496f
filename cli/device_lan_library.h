// device:PATH targets: a printer attached to this machine, reached through
// its device file (/dev/usb/lp0, /dev/lp0). A print server passes the raw
// channel through to the same printer port, so the conversation over the
// device is the LAN one, byte for byte and pause for pause: the device
// stands in for the LAN library's connection. Where there are no device
// files there are no such targets.
#pragma once

#include <memory>
#include <string>

#include "cli/reporting_lan_library.h"

namespace panset {
namespace cli {

// A LAN library over the device file at `path`. Whatever address the LAN
// link takes from the port name, the library opens `path` (read and write,
// no controlling terminal, non-blocking); every read and every send waits
// at most `bounds.transferMs` to progress. An open that fails names the
// device and why: missing, busy, not permitted, not a device.
std::unique_ptr<ReportingLanLibrary> makeDeviceLanLibrary(const std::string& path,
                                                          PortBounds bounds);

}  // namespace cli
}  // namespace panset
