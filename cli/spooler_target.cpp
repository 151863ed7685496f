// Without a spooler: no printer:NAME targets.
#include "cli/spooler_target.h"

#include "cli/printer_jobs.h"

namespace panset {
namespace cli {

bool findSpoolerPrinter(const std::string&, const ModelProfile*, SpoolerPrinter&,
                        std::string& error, int& status) {
    // Every printer:NAME target fails as a usage error, pointing to lan:ADDRESS targets instead.
    error = "printer:NAME targets are for Windows; use lan:ADDRESS[:PORT]";
    status = kUsage;
    return false;
}

// No spooler, so callers get an empty list here and a null mailbox below.
std::vector<SpoolerListing> listSpoolerPrinters() { return {}; }

std::unique_ptr<MailboxConnection> openMailboxConnection(const ModelProfile&, const SpoolerPrinter&,
                                                         Clock&) {
    return nullptr;
}

}  // namespace cli
}  // namespace panset
