// printer:NAME targets on Windows: the spooler's printer, its readiness and
// the port monitor's mailbox.
#include <windows.h>

#include <mutex>

#include "cli/printer_jobs.h"
#include "cli/reachable_printers.h"
#include "cli/targets.h"
#include "cli/spooler_target.h"
#include "link/mailbox_link.h"
#include "link/mailbox_win.h"
#include "printers/port_rules.h"
#include "printers/spooler_win.h"
#include "session/operating_system_win.h"

namespace panset {
namespace cli {

namespace {

std::wstring wideOf(const std::string& text) {
    // Converts from the ANSI code page; the first call measures the length with the terminator,
    // which the resize drops; e.g. "abc" measures 4 and ends as 3 wide characters.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], size);
    wide.resize(static_cast<std::size_t>(size - 1));
    return wide;
}

// The model whose programs serve this driver, or null.
const ModelProfile* modelOfDriver(const std::string& driverName) {
    for (const ModelProfile* profile : allProfiles()) {
        // The first profile in allProfiles order whose code is decided wins.
        if (modelCodeForDriver(*profile, driverName) != kModelCodeUndecided) return profile;
    }
    return nullptr;
}

// A network port by the test of any program, for a printer no program serves.
bool anyProgramsNetworkPort(const std::string& portName) {
    for (const ModelProfile* profile : allProfiles()) {
        if (NetworkPortTestOf(*profile)(portName)) return true;
    }
    return false;
}

// Conversations through the mailbox take turns within the process; the
// monitor's mutex guards each exchange, not a whole conversation.
std::recursive_mutex& mailboxTurn() {
    // One function-local mutex is shared by every SpoolerMailbox of the process and is made on
    // first use.
    static std::recursive_mutex turn;
    return turn;
}

class SpoolerMailbox : public MailboxConnection {
  public:
    // turn_ is declared first, so the lock is held before section_ opens and, members being
    // destroyed in reverse order, released only after link_ and section_ are gone.
    SpoolerMailbox() : turn_(mailboxTurn()) {}
    bool open(const ModelProfile& profile, const SpoolerPrinter& target, Clock& clock) {
        // On failure link_ stays null, and openMailboxConnection discards the object, releasing
        // the turn.
        if (!section_.open(profile, target.globalNames, clock)) return false;
        const PrinterTarget printer = target.printer;
        const bool wide = !printer.printerNameWide.empty();
        const std::string document = wakeUpDocumentName(profile);
        // The callback captures copies of the names and the document, so it stays valid after
        // target goes; it starts the wake-up print job, wide or not by whether a wide name was
        // made.
        link_ = std::make_unique<MailboxLink>(section_.transport(), [printer, wide, document]() {
            StartWakeUpJob(printer.printerName, printer.printerNameWide, wide, document);
        });
        return true;
    }
    PrinterLink& link() override { return *link_; }

  private:
    std::lock_guard<std::recursive_mutex> turn_;
    MailboxSection section_;
    std::unique_ptr<MailboxLink> link_;
};

}  // namespace

bool findSpoolerPrinter(const std::string& name, const ModelProfile* model, SpoolerPrinter& found,
                        std::string& error, int& status) {
    found = SpoolerPrinter{};
    // If the system cannot be read, the target is unreachable and nothing else is looked up.
    OsDecision system{true, true};
    if (!ReadOperatingSystem(system)) {
        error = "the version of Windows cannot be had";
        status = kUnreachable;
        return false;
    }
    found.globalNames = system.useGlobalNames;
    PrinterTarget& printer = found.printer;
    printer.printerName = name;
    // The wide name is filled only for the wide spooler; SpoolerMailbox chooses the wide call by
    // whether it is empty.
    if (system.useWideSpooler) printer.printerNameWide = wideOf(name);

    // The driver names the model, and the model the network-port test; the
    // names are read before the port is classified.
    const NetworkPortTest networkPort = [&](const std::string& portName) {
        // Runs inside ReadSpoolerPrinter after driverName is read, so driverModel is filled here;
        // the --model wins over the driver's model, and with neither any program's test counts.
        found.driverModel = modelOfDriver(printer.driverName);
        const ModelProfile* tested = model != nullptr ? model : found.driverModel;
        return tested != nullptr ? NetworkPortTestOf(*tested)(portName)
                                 : anyProgramsNetworkPort(portName);
    };
    const SpoolerRead result = ReadSpoolerPrinter(printer, system.useWideSpooler, networkPort);
    if (result == SpoolerRead::NotOpened) {
        error = "no printer named \"" + name + "\" in the spooler";
        std::vector<ReachablePrinter> here;
        std::string listError;
        // A failed listing adds nothing; an empty successful one says none is installed.
        if (listReachablePrinters(here, listError) && !here.empty()) {
            error += "; the printers of our models here:";
            for (const ReachablePrinter& printer : here) error += "\n  " + printer.target;
        } else if (listError.empty()) {
            error += "; no printer of our models is installed here";
        }
        // An unknown name is a usage error; readiness failures below are kUnreachable.
        status = kUsage;
        return false;
    }
    const ReadinessDecision decision = decideReadiness(result, printer);
    if (decision.result == Readiness::Ready) return true;
    status = kUnreachable;
    if (decision.message.text != nullptr) {
        // The programs' own message where the decision has one.
        error = messageLine(decision.message.text);
    } else {
        error = "the spooler's information of \"" + name + "\" cannot be read";
    }
    return false;
}

std::vector<SpoolerListing> listSpoolerPrinters() {
    OsDecision system{true, true};
    // The result is ignored, so the defaults above stand when the system cannot be read.
    ReadOperatingSystem(system);
    std::vector<SpoolerListing> served;
    for (const EnumeratedPrinter& printer : EnumerateSpoolerPrinters(system.useWideSpooler)) {
        if (modelOfDriver(printer.driverName) != nullptr) {
            served.push_back({printer.printerName, printer.portName});
        }
    }
    return served;
}

std::unique_ptr<MailboxConnection> openMailboxConnection(const ModelProfile& profile,
                                                         const SpoolerPrinter& printer,
                                                         Clock& clock) {
    auto mailbox = std::make_unique<SpoolerMailbox>();
    // A mailbox that cannot be opened gives null, and its turn is released with it.
    if (!mailbox->open(profile, printer, clock)) return nullptr;
    return mailbox;
}

}  // namespace cli
}  // namespace panset
