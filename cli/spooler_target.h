// printer:NAME targets: a printer of the Windows spooler, checked the way
// the programs check it before a printer command and reached the way its
// port decides (the port monitor's mailbox, or the LAN address in the port
// name). Where there is no spooler there are no such targets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/conversations.h"
#include "session/printer_target.h"
#include "settings/profile.h"

namespace panset {
namespace cli {

// A spooler printer ready for a command.
struct SpoolerPrinter {
    PrinterTarget printer;  // name, port, driver, port class (Ready or NetworkPort)
    // The model of the printer's driver, or null when no program serves it.
    const ModelProfile* driverModel = nullptr;
    bool globalNames = true;  // the names of the objects shared with the port monitor
};

// Looks the printer up by its name and runs the readiness checks; false
// with `error` (the programs' own words where they have them) and the
// exit status when it cannot be used now. `model` (the --model, may be
// null) chooses the network-port test; otherwise the driver's model does.
bool findSpoolerPrinter(const std::string& name, const ModelProfile* model, SpoolerPrinter& found,
                        std::string& error, int& status);

// A spooler printer whose driver one of the programs serves.
struct SpoolerListing {
    std::string name;
    std::string port;
};
// Every such printer; none where there is no spooler.
std::vector<SpoolerListing> listSpoolerPrinters();

// The mailbox link to a spooler printer on a local port. Conversations
// through one mailbox take turns: while this lives no other conversation
// of this process uses the mailbox.
class MailboxConnection {
  public:
    virtual ~MailboxConnection() = default;
    virtual PrinterLink& link() = 0;
};
// Null when the mailbox cannot be opened.
std::unique_ptr<MailboxConnection> openMailboxConnection(const ModelProfile& profile,
                                                         const SpoolerPrinter& printer,
                                                         Clock& clock);

}  // namespace cli
}  // namespace panset
