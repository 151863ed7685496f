// Conversations with one printer from the command line, and the fleet:
// several printers at once, each in a thread of its own with its own
// program state, link and clock, at most N at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/setting_views.h"
#include "cli/reporting_lan_library.h"
#include "cli/targets.h"
#include "link/conversations.h"

namespace panset {
namespace cli {

// Exit statuses of the program: 1 for differences and for what a printer
// refused (a value, or a conversation with a printer of another model), 3
// for a printer not reached or not read completely.
enum ExitStatus : int { kOk = 0, kDiffers = 1, kRefused = 1, kUsage = 2, kUnreachable = 3 };

// Looks a lan: target's host up, or a cups: target's queue and the way its
// device URI names (nothing to do for other targets). False with the error
// and the exit status: 2 for a host that names no IPv4 address, a queue
// that does not exist or a device URI that is no way to the printer, 3 for
// a print system that does not answer.
bool resolveTarget(Target& target, std::string& error, int& status);

// A message of the programs (written for a message box) on one line.
std::string messageLine(const char* text);

// What happened to one printer.
// One item whose value is not as wanted: the printer's against the file's.
struct ItemChange {
    std::string item;  // PAGE.ITEM
    std::string wanted;
    std::string printer;  // "-" when the printer holds no valid value
};

struct JobResult {
    int status = kOk;
    std::string summary;            // "ok", "unreachable", "incomplete", "refused 1 item" ...
    std::string reason;             // why it failed, one line
    ValueSet read;                  // the values of the last read
    std::vector<ItemChange> items;  // what would change, or what was not taken
    std::string backup;             // the setting file saved before the write
    // Nothing was written and the printer may answer a later try.
    bool retryable = false;
};

// Receives one line about a printer as it happens.
using LineSink = std::function<void(const std::string& line)>;

struct JobOptions {
    const ModelProfile* model = nullptr;  // --model; nullptr: the printer's answer decides
    PortBounds bounds;                    // of the TCP connection or the device file
    // The protocol's pauses are divided by this; only tests shorten them.
    int pauseDivisor = 1;
};

// The start-up read: the printer's model, options, firmware level and values.
JobResult readPrinter(const Target& target, const JobOptions& options, const LineSink& say);

// The Transferring conversation with `values` of the file's model and panel
// type, after the start-up read; with `verify` the printer is read back and
// every item it did not take is reported.
struct ApplyOptions {
    bool verify = false;    // read back and report what the printer did not take
    bool check = false;     // report what would change; write nothing
    std::string backupDir;  // save the printer's settings there before a write
};
// A printer that already holds every value the file sends is left alone
// ("unchanged").
JobResult applyToPrinter(const Target& target, const JobOptions& options, const ValueSet& file,
                         const ApplyOptions& apply, const LineSink& say);

// The settings read from a printer as a dated setting file in `folder`
// ("HOST-YYYYmmdd-HHMMSS.EXT"); false with the reason when it cannot be saved.
bool saveBackup(const std::string& folder, const Target& target, const ValueSet& read,
                std::string& path, std::string& error);

// Defaulting and List Printing, after the start-up read.
JobResult defaultPrinter(const Target& target, const JobOptions& options, const LineSink& say);
JobResult printList(const Target& target, const JobOptions& options, const LineSink& say);

// Runs `job` for every target, at most `jobs` at a time; results in target
// order. After a stop request no new target is started (those get the
// result "not started"). A worker thread that cannot be had is done
// without: the run goes on with the workers it has, and with none the
// calling thread does the work.
using Job = std::function<JobResult(const Target& target, const LineSink& say)>;
struct FleetReport {
    std::vector<JobResult> results;
    std::vector<double> seconds;
};
// Starts a worker; throws std::system_error when no thread can be had.
using WorkerStarter = std::function<std::thread(std::function<void()> work)>;
FleetReport runFleet(const std::vector<Target>& targets, int jobs, const Job& job,
                     const LineSink& out, const std::function<void(int done, int total)>& progress,
                     const WorkerStarter& startWorker = {});

}  // namespace cli
}  // namespace panset
