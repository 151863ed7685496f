// What the command-line program's LAN libraries tell beyond the calls the
// conversations make: what the last read met, whether the last open found
// no descriptor left, and why the last open failed where it can say, so
// that a failed conversation can be named. The TCP library (raw port 9100)
// and the device library (a printer's device file) both report this way.
#pragma once

#include <string>

#include "link/lan_link.h"

namespace panset {
namespace cli {

// The waits of a library: for a connection to be made (not used by the
// device library) and for a read or a send to progress.
struct PortBounds {
    int connectMs = 1000;
    int transferMs = 8000;
};

// What the last read of a port met.
enum class ReadOutcome {
    None,    // no read yet
    Data,    // bytes arrived
    Silent,  // nothing arrived within the bound
    Closed,  // the printer's side closed the connection (or the device hung up)
    Reset,   // the connection was reset
    Failed,  // any other failure
};

// Why an open failed, when the library knows more than "no response".
struct OpenFailure {
    std::string summary;  // a few words for the fleet's table: "device busy"
    std::string reason;   // one line that names what was opened
    bool known() const { return !summary.empty(); }
};

class ReportingLanLibrary : public LanLibrary {
  public:
    explicit ReportingLanLibrary(PortBounds bounds) : bounds_(bounds) {}

    const PortBounds& bounds() const { return bounds_; }
    ReadOutcome lastRead() const { return lastRead_; }
    // The last open found no descriptor left.
    bool outOfDescriptors() const { return outOfDescriptors_; }
    // Why the last open failed; unknown when it did not or had no words.
    const OpenFailure& openFailure() const { return openFailure_; }

  protected:
    PortBounds bounds_;
    ReadOutcome lastRead_ = ReadOutcome::None;
    bool outOfDescriptors_ = false;
    OpenFailure openFailure_;
};

}  // namespace cli
}  // namespace panset
