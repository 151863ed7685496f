// The printers this machine reaches without a search, as targets: on Linux
// the print queues whose device is a way of ours (a raw socket or a
// printer's device file), on Windows the spooler's printers of the five
// models.
#pragma once

#include <string>
#include <vector>

namespace panset {
namespace cli {

struct ReachablePrinter {
    std::string target;  // cups:QUEUE or printer:NAME, as a command takes it
    std::string device;  // the queue's device URI, or the printer's port
};

// In the print system's order; false with `error` when the print system
// does not answer.
bool listReachablePrinters(std::vector<ReachablePrinter>& printers, std::string& error);

}  // namespace cli
}  // namespace panset
