// Conversations with one printer from the command line, and the fleet:
// several printers at once, each in a thread of its own with its own
// program state, link and clock, at most N at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/setting_views.h"
#include "cli/socket_lan_library.h"
#include "cli/targets.h"
#include "link/conversations.h"

namespace panset {
namespace cli {

// Exit statuses of the program.
enum ExitStatus : int { kOk = 0, kDiffers = 1, kUsage = 2, kUnreachable = 3 };

// What happened to one printer.
struct JobResult {
    int status = kOk;
    std::string summary;  // "ok", "unreachable", "refused 1 item" ...
    ValueSet read;        // the values of the last read
};

// Receives one line about a printer as it happens.
using LineSink = std::function<void(const std::string& line)>;

struct JobOptions {
    const ModelProfile* model = nullptr;  // --model; nullptr: the printer's answer decides
    SocketBounds bounds;
};

// The start-up read: the printer's model, options, firmware level and values.
JobResult readPrinter(const Target& target, const JobOptions& options, const LineSink& say);

// The Transferring conversation with `values` of the file's model and panel
// type, after the start-up read; with `verify` the printer is read back and
// every item it did not take is reported.
JobResult applyToPrinter(const Target& target, const JobOptions& options, const ValueSet& file,
                         bool verify, const LineSink& say);

// Defaulting and List Printing, after the start-up read.
JobResult defaultPrinter(const Target& target, const JobOptions& options, const LineSink& say);
JobResult printList(const Target& target, const JobOptions& options, const LineSink& say);

// Runs `job` for every target, at most `jobs` at a time; results in target order.
using Job = std::function<JobResult(const Target& target, const LineSink& say)>;
struct FleetReport {
    std::vector<JobResult> results;
    std::vector<double> seconds;
};
FleetReport runFleet(const std::vector<Target>& targets, int jobs, const Job& job,
                     const LineSink& out, const std::function<void(int done, int total)>& progress);

}  // namespace cli
}  // namespace panset
