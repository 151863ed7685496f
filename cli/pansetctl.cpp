/*
 * Parses the pansetctl command line with CLI11 into one Args shared by every subcommand, then runs
 * the runner of the one subcommand that was parsed. Runners that talk to several printers go
 * through runOnFleet: it gathers and deduplicates the targets, runs a job per printer in parallel
 * with retries, and keeps message lines whole under one lock. printFleet, or the runner's own
 * JSON, then writes the results to the output. An InputError thrown anywhere between parsing and
 * the end of a runner becomes a "pansetctl:" message and its status. Afterwards runPansetctl
 * checks that the output was flushed and that no stop was requested, and either of these overrides
 * the command's status.
 */
#include "cli/pansetctl.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "cli/audit_report.h"
#include "cli/device_lan_library.h"
#include "cli/device_search.h"
#include "cli/print_queues.h"
#include "cli/printer_jobs.h"
#include "cli/reachable_printers.h"
#include "cli/setting_views.h"
#include "cli/side_by_side.h"
#include "cli/spooler_target.h"
#include "cli/stop_request.h"
#include "files/file_io.h"
#include "files/setting_file.h"
#include "nplink/wire.h"

namespace panset {
namespace cli {

namespace {

// Everything a runner needs to talk to the caller, built once in runCommand. pauseDivisor is
// clamped there to at least 1, so dividing the retry pause by it never divides by zero.
struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool terminal;
    std::function<bool()> outputGone;
    int pauseDivisor;
};

// Lengths are compared first, so strings of different length are unequal at once. Each char is
// cast to unsigned char before tolower, since tolower of a negative char value is undefined.
// runSet uses this to match the item names typed by the user against the items that changed.
bool caseInsensitiveEqual(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A usage or input error with its message; a target that cannot be looked
// up because what knows it does not answer is a printer not reached.
struct InputError {
    std::string message;
    // runCommand returns this as the exit status. Most errors keep the usage default; targetOf and
    // runTargets pass the status of a failed lookup instead.
    int status = kUsage;
};

// An empty name means --model was not given. It yields null, leaving the model to the file
// extension, the document or the printer's answer. Any name profileByName does not know is a usage
// error.
const ModelProfile* modelOption(const std::string& name) {
    if (name.empty()) return nullptr;
    const ModelProfile* profile = profileByName(name);
    if (profile == nullptr) {
        throw InputError{"unknown model \"" + name +
                         "\" (PANSETA2, PANSETB2, PANSET, PANSETB1, PANSETA1 or a printer name)"};
    }
    return profile;
}

// A setting file's values, with the model from its extension or --model.
ValueSet loadFile(const std::string& path, const ModelProfile* model) {
    // A .json path is read whole as a settings document, which settles its own model (with the
    // given one, possibly null). Any other path is read as a setting file whose model comes from
    // its extension.
    if (std::filesystem::path(path).extension() == ".json") {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw InputError{path + ": the settings document cannot be read"};
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        ValueSet set;
        std::string error;
        if (!settingsFromDocument(path, text, model, set, error)) throw InputError{error};
        return set;
    }
    const auto kind = fileKindOf(path);
    ValueSet set;
    if (model != nullptr) {
        // --model and an extension that names a model must agree. A mismatch is an error that
        // names both programs.
        if (kind && kind->profile != model) {
            throw InputError{path + ": a file of " + kind->profile->programStem + ", not of " +
                             model->programStem};
        }
        set.profile = model;
        // When --model is given but the extension names no model, the panel type falls back to
        // Led.
        set.panel = kind ? kind->panel : PanelType::Led;
    } else if (kind) {
        set.profile = kind->profile;
        set.panel = kind->panel;
    } else {
        throw InputError{path + ": the extension names no model; give --model"};
    }
    // readSettingFile fills only the values, so the model code is taken from the profile's
    // default.
    set.modelCode = set.profile->defaultModelCode;
    std::string error;
    if (!readSettingFile(path, *set.profile, set.values, error)) throw InputError{error};
    return set;
}

// A target checked and its host looked up, before any conversation.
Target targetOf(const std::string& text) {
    // The syntax is checked first, then the host is looked up. resolveTarget can set its own
    // status, carried in the InputError, so a target that cannot be looked up exits differently
    // from one that is mistyped (kUsage).
    Target target;
    std::string error;
    if (!parseTarget(text, target, error)) throw InputError{error};
    int status = kUsage;
    if (!resolveTarget(target, error, status)) throw InputError{error, status};
    return target;
}

// The sink holds the stream by reference, so the stream must outlive it. Each line is flushed at
// once so that messages show as they happen.
LineSink lineTo(std::ostream& stream) {
    return [&stream](const std::string& line) { stream << line << "\n" << std::flush; };
}

// Any format other than json prints the table. The parser limits these commands to table or json.
void printValues(const Io& io, const ValueSet& set, const std::string& format) {
    if (format == "json") {
        io.out << jsonView(set).dump(2) << "\n";
    } else {
        io.out << tableView(set);
    }
}

// The values of a file or of a printer (the start-up read).
ValueSet valuesOf(const Io& io, const std::string& source, const JobOptions& options, int& status) {
    // Text that does not look like a target is taken as a file path; status is then left as the
    // caller set it. For a printer, status is set from the read, and the caller must check it
    // before using the returned values.
    if (!looksLikeTarget(source)) return loadFile(source, options.model);
    const Target target = targetOf(source);
    JobResult result = readPrinter(target, options, [&](const std::string& line) {
        // Each message is prefixed with its source, so that in diff the lines of A and of B can be
        // told apart.
        io.err << source << ": " << line << "\n";
    });
    status = result.status;
    return result.read;
}

// std::max keeps the highest status, so the numeric order of the codes is their order of severity.
// With the help text's numbers, one printer not reached (3) outweighs one that differs (1). No
// results gives kOk.
int worst(const std::vector<JobResult>& results) {
    int status = kOk;
    for (const JobResult& result : results) status = std::max(status, result.status);
    return status;
}

// Everything the command line gives, for every command.
struct Args {
    // Empty when --model was not given; jobOptions turns it into the profile, or null.
    std::string model;
    std::string format = "table";
    int jobs = 0;  // 0: every printer at once, up to kDefaultJobsLimit
    std::string targetsFrom;
    int timeout = 0;  // seconds; 0: the programs' bounds
    int retries = 0;
    // file is FILE or GOLDEN, left is diff's A, and outputFile is -o, a file or a folder.
    std::string outputFile, file, left;
    // targets also holds diff's B, whether that is a file or printers. assignments are set's
    // ITEM=VALUE words.
    std::vector<std::string> targets, assignments;
    // verify and check are apply's flags. quiet holds back the messages of printers that
    // succeeded.
    bool verify = false, check = false, quiet = false;
    // apply's --backup folder; it must already exist.
    std::string backupDir;
    // discover: the listen time after the broadcasts, by default the LAN
    // library's time for the device service.
    int waitSeconds = static_cast<int>(nplink::kDefaultTime);
};

// Printers at a time when --jobs is not given: a fleet up to this size is
// never split into rounds.
constexpr int kDefaultJobsLimit = 256;
// The pause before another try at a printer that did not answer (the
// programs' pause after a lost exchange).
constexpr int kRetryPauseMs = 5000;
// The version of the JSON result shape.
constexpr int kResultSchema = 1;

// The targets of the command line and of --targets-from (one per line, the
// first word counts, "#" starts a comment; "-" reads standard input), each
// checked and looked up; the same printer named twice is one printer.
std::vector<Target> gatherTargets(const Args& args, std::istream& in) {
    // Command-line targets come first, then the lines of the list, in order. The first appearance
    // of a printer keeps its place.
    std::vector<std::string> texts = args.targets;
    if (!args.targetsFrom.empty()) {
        std::ifstream file;
        std::istream* source = &in;
        // "-" reads io.in, which runPansetctl takes from settings.in when set, otherwise from
        // std::cin.
        if (args.targetsFrom != "-") {
            file.open(args.targetsFrom);
            if (!file) throw InputError{args.targetsFrom + ": the target list cannot be read"};
            source = &file;
        }
        std::string line;
        while (std::getline(*source, line)) {
            std::istringstream words(line);
            std::string first;
            if (!(words >> first) || first[0] == '#') continue;
            texts.push_back(first);
        }
    }
    // The check comes after both sources, so a target list alone is enough.
    if (texts.empty()) throw InputError{"no TARGET given"};
    std::vector<Target> targets;
    std::unordered_set<std::string> seen;
    for (const std::string& text : texts) {
        Target target = targetOf(text);
        const std::string key = target.spoolerName.empty()
                                    ? target.address + ":" + std::to_string(target.port)
                                    : "printer:" + target.spoolerName;
        // A target that was already seen is dropped, but every text is still parsed and looked up,
        // so a bad duplicate still fails the run.
        if (!seen.insert(key).second) continue;
        targets.push_back(std::move(target));
    }
    return targets;
}

nlohmann::ordered_json itemsJson(const std::vector<ItemChange>& items) {
    // Each change becomes {item, wanted, printer}: the value asked for and the value found.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ItemChange& change : items) {
        list.push_back(
            {{"item", change.item}, {"wanted", change.wanted}, {"printer", change.printer}});
    }
    return list;
}

nlohmann::ordered_json resultJson(const Target& target, const JobResult& result, double seconds) {
    nlohmann::ordered_json entry;
    entry["target"] = target.text;
    // The model is null when the read got no profile, as for a printer not reached.
    entry["model"] = result.read.profile ? nlohmann::ordered_json(result.read.profile->programStem)
                                         : nlohmann::ordered_json(nullptr);
    entry["result"] = result.summary;
    entry["status"] = result.status;
    entry["reason"] = result.reason;
    // Rounded to tenths: 2.345 s becomes 23.45, is rounded to 23, and is written as 2.3.
    entry["seconds"] = std::round(seconds * 10) / 10;
    entry["items"] = itemsJson(result.items);
    // The backup path is written only when one was saved, so the key is absent otherwise.
    if (!result.backup.empty()) entry["backup"] = result.backup;
    return entry;
}

// The head shared by every JSON result. Callers add "printers" or their own fields.
nlohmann::ordered_json resultDocument(const std::string& command, int status) {
    nlohmann::ordered_json document;
    document["schema"] = kResultSchema;
    document["command"] = command;
    document["status"] = status;
    return document;
}

// Always one decimal: 3.14159 becomes "3.1 s".
std::string secondsText(double seconds) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << seconds << " s";
    return text.str();
}

// Runs a job on every target in parallel. Messages and progress go to the
// error stream as they happen (one line per printer as it finishes, and a
// status line on a terminal); the results go to the output at the end, as
// a table or as JSON.
struct FleetRun {
    // printFleet and the runners read report.results[i] and report.seconds[i] as belonging to
    // targets[i].
    std::vector<Target> targets;
    FleetReport report;
    int status = kOk;
};
// Targets are gathered before --jobs is checked, so an unreadable list is reported first.
FleetRun runOnFleet(const Io& io, const Args& args, const Job& job) {
    FleetRun run;
    run.targets = gatherTargets(args, io.in);
    if (args.jobs < 0) throw InputError{"--jobs must be at least 1"};
    const int total = static_cast<int>(run.targets.size());
    // Without --jobs every printer runs at once, up to the limit. Ten targets run ten at a time; a
    // thousand run 256 at a time.
    const int jobs = args.jobs > 0 ? args.jobs : std::min(total, kDefaultJobsLimit);
    std::string roomError;
    // Room is asked only for as many printers as can run together: --jobs 50 with three targets
    // asks for three. A failure here is a usage error.
    if (!makeRoomForPrinters(std::min(jobs, total), roomError)) throw InputError{roomError};
    // Every line goes out whole, under one lock: the printers' threads
    // write to the same error stream.
    std::mutex lock;
    int failed = 0;
    // On a terminal, "\r\033[K" returns to the line start and erases the progress line, so a
    // message replaces it. Elsewhere it is empty, so logs get no control characters.
    const std::string clearLine = io.terminal ? "\r\033[K" : "";
    const auto tell = [&](const std::string& line) {
        std::lock_guard<std::mutex> hold(lock);
        io.err << clearLine + line + "\n" << std::flush;
    };
    // Wraps the caller's job for each printer with the stop check, quiet buffering, retries and
    // the failure count. It runs on the printers' threads.
    const Job tried = [&](const Target& target, const LineSink& sayNow) {
        // Nobody would read what this printer's run reports.
        if (io.outputGone && io.outputGone()) requestStop(StopReason::OutputClosed);
        // Quiet: a printer's messages are told only if it failed.
        std::vector<std::string> held;
        // held is local to each call, so each printer's messages are buffered on their own.
        const LineSink say =
            !args.quiet ? sayNow : LineSink([&](const std::string& line) { held.push_back(line); });
        JobResult result = job(target, say);
        // Tries again only while the result is marked retryable and no stop was requested:
        // --retries 2 gives at most three runs. Each try starts with a fresh result.
        for (int attempt = 0; attempt < args.retries && result.retryable && !stopRequested();
             ++attempt) {
            say("trying again (" + std::to_string(attempt + 1) + " of " +
                std::to_string(args.retries) + ")");
            // 5000 ms, shortened by the divisor: a divisor of 5 gives 1 s.
            side_by_side::pause(kRetryPauseMs / io.pauseDivisor);
            result = job(target, say);
        }
        // A printer that only differs does not count as failed in the status line. The counter is
        // shared by the threads, hence the lock.
        if (result.status != kOk && result.status != kDiffers) {
            std::lock_guard<std::mutex> hold(lock);
            ++failed;
        }
        // Quiet and successful: nothing at all is told, not even the summary line. A printer that
        // differs or fails gets its held lines replayed.
        if (args.quiet && result.status == kOk) return result;
        // held stays empty when not quiet, because say wrote through sayNow directly.
        for (const std::string& line : held) sayNow(line);
        tell(target.text + ": " + result.summary);
        return result;
    };
    // The progress line has no newline; tell's clearLine erases it before each message. In flight
    // is min(jobs, not yet done): 300 targets at 256 jobs with 100 done shows 200.
    run.report = runFleet(run.targets, jobs, tried, tell, [&](int done, int all) {
        if (!io.terminal || args.quiet) return;
        std::lock_guard<std::mutex> hold(lock);
        io.err << "\r" + std::to_string(done) + "/" + std::to_string(all) + " done, " +
                      std::to_string(failed) + " failed, " +
                      std::to_string(std::min(jobs, all - done)) + " in flight"
               << std::flush;
    });
    // Erases the last progress line before the results go to the output.
    if (io.terminal) io.err << "\r\033[K" << std::flush;
    run.status = worst(run.report.results);
    return run;
}

void printFleet(const Io& io, const std::string& command, const FleetRun& run,
                const std::string& format) {
    if (format == "json") {
        nlohmann::ordered_json document = resultDocument(command, run.status);
        nlohmann::ordered_json printers = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < run.targets.size(); ++i) {
            printers.push_back(
                resultJson(run.targets[i], run.report.results[i], run.report.seconds[i]));
        }
        document["printers"] = printers;
        io.out << document.dump(2) << "\n";
        return;
    }
    std::size_t width = 6;
    for (const Target& target : run.targets) width = std::max(width, target.text.size());
    io.out << std::left << std::setw(static_cast<int>(width) + 2) << "TARGET" << std::setw(24)
           << "RESULT"
           << "TIME\n";
    for (std::size_t i = 0; i < run.targets.size(); ++i) {
        io.out << std::left << std::setw(static_cast<int>(width) + 2) << run.targets[i].text
               << std::setw(24) << run.report.results[i].summary
               << secondsText(run.report.seconds[i]) << "\n";
    }
}

// A path without an extension gets the one for the printer's model and panel: "backup" becomes
// "backup.EXT". An existing extension must name the same model and give the same extension. For a
// model whose LED and LCD files share an extension, either panel's kind passes.
std::string withExtension(const std::string& path, const ModelProfile& profile, PanelType panel) {
    const std::string ext = settingFileExtension(profile, panel);
    if (std::filesystem::path(path).has_extension()) {
        const auto kind = fileKindOf(path);
        if (!kind || kind->profile != &profile ||
            settingFileExtension(*kind->profile, kind->panel) != ext) {
            throw InputError{path + ": the settings of this printer go in a ." + ext + " file"};
        }
        return path;
    }
    return path + "." + ext;
}

// Built once for every command, after parsing, so an unknown --model or a short --timeout fails
// before any work.
JobOptions jobOptions(const Args& args, const RunSettings& settings) {
    JobOptions options;
    options.model = modelOption(args.model);
    options.pauseDivisor = settings.pauseDivisor;
    options.bounds = PortBounds{settings.connectMs, settings.transferMs};
    // --timeout raises the transfer bound only. The connect bound grows to an eighth of it, never
    // below its own value: --timeout 16 gives 16000 ms and a connect bound of at least 2000 ms.
    if (args.timeout > 0) {
        // Longer bounds only: never shorter than the programs' own.
        const int ms = args.timeout * 1000;
        if (ms < options.bounds.transferMs) {
            // The smallest allowed value is shown in whole seconds, rounded down from the transfer
            // bound.
            throw InputError{"--timeout must be at least " +
                             std::to_string(options.bounds.transferMs / 1000) + " seconds"};
        }
        options.bounds.transferMs = ms;
        options.bounds.connectMs = std::max(options.bounds.connectMs, ms / 8);
    }
    if (args.retries < 0) throw InputError{"--retries must be 0 or more"};
    return options;
}

int runModels(const Io& io, const Args& args) {
    // Both the JSON list and the table are built, and only the one asked for is printed.
    nlohmann::json list = nlohmann::json::array();
    std::ostringstream table;
    table << std::left << std::setw(10) << "PROGRAM" << std::setw(22) << "PRINTER" << std::setw(12)
          << "EXTENSIONS"
          << "ITEMS\n";
    for (const ModelProfile* profile : allProfiles()) {
        const std::string& led = settingFileExtension(*profile, PanelType::Led);
        const std::string& lcd = settingFileExtension(*profile, PanelType::Lcd);
        // One extension when LED and LCD share it, otherwise both separated by a space.
        const std::string exts = led == lcd ? led : led + " " + lcd;
        const int items = profile->catalogue->itemCount();
        table << std::left << std::setw(10) << profile->programStem << std::setw(22)
              << profile->modelsServed << std::setw(12) << exts << items << "\n";
        list.push_back({{"program", profile->programStem},
                        {"printer", profile->modelsServed},
                        {"extensionLed", led},
                        {"extensionLcd", lcd},
                        {"items", items}});
    }
    if (args.format == "json") {
        io.out << list.dump(2) << "\n";
    } else {
        io.out << table.str();
    }
    return kOk;
}

int runRead(const Io& io, const Args& args, const JobOptions& options, bool outputGiven) {
    if (args.targets.empty() && args.targetsFrom.empty()) throw InputError{"read needs a TARGET"};
    // One target given on the command line is read directly, without the fleet machinery. Its
    // messages go straight to the error stream, and its values are printed or written.
    if (args.targets.size() == 1 && args.targetsFrom.empty()) {
        const Target printer = targetOf(args.targets[0]);
        // A file that cannot be written is found before the printer is read.
        std::string outputError;
        // Checked with --model, possibly null, since the printer's answer is not known yet.
        if (outputGiven && !checkOutputPath(args.outputFile, options.model, outputError))
            throw InputError{outputError};
        JobResult result = readPrinter(printer, options, lineTo(io.err));
        // The read's own messages have already been told; only the status remains.
        if (result.status != kOk) return result.status;
        if (!args.outputFile.empty()) {
            // The extension follows the model and panel the printer answered with, not --model.
            const std::string path =
                withExtension(args.outputFile, *result.read.profile, result.read.panel);
            std::string error;
            if (!writeSettingFile(path, *result.read.profile, result.read.panel, result.read.values,
                                  error)) {
                throw InputError{error};
            }
            io.err << "written " << path << "\n";
            // Once the file is written, the table is not printed; JSON still goes to the output.
            if (args.format == "json") printValues(io, result.read, args.format);
            return kOk;
        }
        printValues(io, result.read, args.format);
        return kOk;
    }
    // Several printers: -o names a folder that each printer's file goes to.
    std::error_code ec;
    // The error_code form does not throw. Any failure to inspect the path counts as "not a
    // folder".
    if (outputGiven && !std::filesystem::is_directory(args.outputFile, ec)) {
        throw InputError{args.outputFile + ": with several printers, -o names an existing folder"};
    }
    const JobOptions jobs = options;
    FleetRun run = runOnFleet(io, args, [&](const Target& t, const LineSink& say) {
        JobResult result = readPrinter(t, jobs, say);
        // A printer read but not saved becomes a usage failure, so the run's status shows the
        // missing file.
        if (result.status == kOk && outputGiven) {
            std::string error;
            if (!saveBackup(args.outputFile, t, result.read, result.backup, error)) {
                result.status = kUsage;
                result.summary = "not saved";
                result.reason = error;
                say("not saved: " + error);
            }
        }
        return result;
    });
    if (args.format == "json") {
        nlohmann::ordered_json document = resultDocument("read", run.status);
        nlohmann::ordered_json printers = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < run.targets.size(); ++i) {
            const JobResult& result = run.report.results[i];
            nlohmann::ordered_json entry =
                resultJson(run.targets[i], result, run.report.seconds[i]);
            // Settings are given only for printers read successfully, null for the others.
            entry["settings"] = result.status == kOk ? nlohmann::ordered_json(jsonView(result.read))
                                                     : nlohmann::ordered_json(nullptr);
            printers.push_back(entry);
        }
        document["printers"] = printers;
        io.out << document.dump(2) << "\n";
    } else {
        printFleet(io, "read", run, args.format);
    }
    return run.status;
}

int runShow(const Io& io, const Args& args, const JobOptions& options) {
    // The values are printed even when some are invalid. The invalid ones are then listed on the
    // error stream and the exit status is kDiffers.
    const ValueSet values = loadFile(args.file, options.model);
    printValues(io, values, args.format);
    const auto invalid = invalidItems(values);
    if (invalid.empty()) return kOk;
    io.err << "pansetctl: " << args.file << ": " << invalidItemsText(values, invalid) << "\n";
    return kDiffers;
}

// The differences of two value sets as item changes (A is wanted, B is had).
std::vector<ItemChange> changesBetween(const ValueSet& a, const ValueSet& b) {
    // Walks A's catalogue, so A's profile decides which items are compared. Callers make sure B
    // has the same model. An item that has no value on one side shows as "-", and items are named
    // PAGE.ITEM.
    std::vector<ItemChange> changes;
    for (const SettingItem& item : a.profile->catalogue->items()) {
        const auto wanted = valueText(a, item);
        const auto had = valueText(b, item);
        if (wanted == had) continue;
        changes.push_back({std::string(pageName(item.page)) + "." + item.name, wanted.value_or("-"),
                           had.value_or("-")});
    }
    return changes;
}

int runDiff(const Io& io, const Args& args, const JobOptions& options) {
    int status = kOk;
    // A is read first. If A is a printer that was not read, B is never touched.
    const ValueSet a = valuesOf(io, args.left, options, status);
    if (status != kOk) return status;
    // A single B given on the command line is compared directly, whether it is a file or a
    // printer.
    if (args.targets.size() == 1 && args.targetsFrom.empty()) {
        const std::string& right = args.targets[0];
        const ValueSet b = valuesOf(io, right, options, status);
        if (status != kOk) return status;
        if (a.profile != b.profile) {
            throw InputError{args.left + " holds " + a.profile->programStem + " settings, " +
                             right + " holds " + b.profile->programStem + " settings"};
        }
        const auto lines = differences(a, b);
        // Exit 1 as soon as a single line differs. The JSON form lists the same items through
        // changesBetween, with A's value as wanted.
        const int result = lines.empty() ? kOk : kDiffers;
        if (args.format == "json") {
            nlohmann::ordered_json document = resultDocument("diff", result);
            document["a"] = args.left;
            document["b"] = right;
            document["items"] = itemsJson(changesBetween(a, b));
            io.out << document.dump(2) << "\n";
        } else {
            for (const std::string& line : lines) io.out << line << "\n";
        }
        return result;
    }
    // A against every printer.
    JobOptions forA = options;
    // Every printer is read as A's model, overriding --model, so changesBetween walks a catalogue
    // both sides share.
    forA.model = a.profile;
    FleetRun run = runOnFleet(io, args, [&](const Target& t, const LineSink& say) {
        JobResult result = readPrinter(t, forA, say);
        if (result.status != kOk) return result;
        result.items = changesBetween(a, result.read);
        // A differing printer is kDiffers with a summary such as "differs in 3 items". A printer
        // that was not read keeps its own status.
        result.status = result.items.empty() ? kOk : kDiffers;
        result.summary = result.items.empty()
                             ? "same"
                             : "differs in " + std::to_string(result.items.size()) + " items";
        for (const ItemChange& change : result.items) {
            say("differs: " + change.item + " " + change.wanted + " / " + change.printer);
        }
        return result;
    });
    printFleet(io, "diff", run, args.format);
    return run.status;
}

int runSet(const Io& io, const Args& args, const JobOptions& options) {
    ValueSet values = loadFile(args.file, options.model);
    std::vector<std::string> errors;
    SettingValues changed = values.values;
    // All or nothing: on any bad assignment every error is told and the file is not written.
    if (!applyAssignments(values, args.assignments, changed, errors)) {
        for (const std::string& error : errors) io.err << "pansetctl: " << error << "\n";
        io.err << "pansetctl: nothing was changed\n";
        return kUsage;
    }
    std::string error;
    // The file is rewritten in place, in its own model and panel.
    if (!writeSettingFile(args.file, *values.profile, values.panel, changed, error)) {
        throw InputError{error};
    }
    // What changed, the items a new emulation reset among them.
    ValueSet after = values;
    after.values = changed;
    // after is the wanted side, so in each change wanted is the new value and printer is the old
    // one.
    const auto changes = changesBetween(after, values);
    std::vector<std::string> named;
    for (const std::string& assignment : args.assignments) {
        // The name is the text before "="; an assignment with no "=" keeps the whole text.
        named.push_back(assignment.substr(0, assignment.find('=')));
    }
    auto wasNamed = [&](const std::string& qualifiedName) {
        // The bare name follows the first dot. Without a dot, find gives npos and npos + 1 wraps
        // to 0, so the whole name is kept. "FONT=2" therefore matches "MENU2.FONT" through the
        // bare name.
        const std::string bare = qualifiedName.substr(qualifiedName.find('.') + 1);
        for (const std::string& name : named) {
            if (caseInsensitiveEqual(name, qualifiedName) || caseInsensitiveEqual(name, bare))
                return true;
        }
        return false;
    };
    nlohmann::ordered_json resets = nlohmann::ordered_json::array();
    for (const ItemChange& change : changes) {
        // Only changes the user did not name are told as resets; the named ones are expected.
        if (wasNamed(change.item)) continue;
        io.err << "reset by the new emulation: " << change.item << " " << change.printer << " -> "
               << change.wanted << "\n";
        resets.push_back(change.item);
    }
    // In table format nothing goes to the output; the reset lines on the error stream are the
    // report.
    if (args.format == "json") {
        nlohmann::ordered_json document = resultDocument("set", kOk);
        document["file"] = args.file;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ItemChange& change : changes) {
            list.push_back({{"item", change.item},
                            {"from", change.printer},
                            {"to", change.wanted},
                            {"reset", !wasNamed(change.item)}});
        }
        document["items"] = list;
        io.out << document.dump(2) << "\n";
    }
    return kOk;
}

int runApply(const Io& io, const Args& args, const JobOptions& options) {
    const ValueSet values = loadFile(args.file, options.model);
    // The transfer stream leaves such items out: the printers would keep
    // their own values while the run reported success.
    const auto invalid = invalidItems(values);
    if (!invalid.empty()) {
        throw InputError{args.file + ": " + invalidItemsText(values, invalid) +
                         "; nothing was sent"};
    }
    // Rejected before any printer is contacted, like the backup folder check below.
    if (args.check && (args.verify || !args.backupDir.empty())) {
        throw InputError{"--check writes nothing: it takes neither --verify nor --backup"};
    }
    std::error_code ec;
    if (!args.backupDir.empty() && !std::filesystem::is_directory(args.backupDir, ec)) {
        throw InputError{args.backupDir + ": the backup folder does not exist"};
    }
    ApplyOptions apply;
    apply.verify = args.verify;
    apply.check = args.check;
    apply.backupDir = args.backupDir;
    // values and apply are shared read-only by all the printers' threads.
    const FleetRun run = runOnFleet(io, args, [&](const Target& t, const LineSink& say) {
        return applyToPrinter(t, options, values, apply, say);
    });
    printFleet(io, "apply", run, args.format);
    return run.status;
}

// Every printer read and compared with the golden values: which match,
// which drift and in what, which were not reached. Exit 1 when any drifts.
int runAudit(const Io& io, const Args& args, const JobOptions& options) {
    const ValueSet golden = loadFile(args.file, options.model);
    std::string reason;
    // An unwritable report path fails before any printer is read.
    if (!args.outputFile.empty() && !checkWriteTarget(args.outputFile, reason)) {
        throw InputError{args.outputFile + ": the report cannot be written: " + reason};
    }
    JobOptions forGolden = options;
    // Every printer is read as the golden file's model, so each comparison walks the golden
    // catalogue.
    forGolden.model = golden.profile;
    FleetRun run = runOnFleet(io, args, [&](const Target& t, const LineSink& say) {
        JobResult result = readPrinter(t, forGolden, say);
        if (result.status != kOk) return result;
        result.items = changesBetween(golden, result.read);
        result.status = result.items.empty() ? kOk : kDiffers;
        // "drifts" sets kDiffers, which the run's worst status turns into exit 1 unless a printer
        // failed worse.
        result.summary = result.items.empty() ? "matches" : "drifts";
        return result;
    });
    AuditReport report;
    report.golden = args.file;
    report.status = run.status;
    report.rows.reserve(run.targets.size());
    for (std::size_t i = 0; i < run.targets.size(); ++i) {
        JobResult& result = run.report.results[i];
        AuditRow row;
        row.target = run.targets[i].text;
        // Model and firmware are filled only for printers whose read got a profile; otherwise they
        // stay empty.
        if (result.read.profile != nullptr) {
            row.model = result.read.profile->programStem;
            row.firmware = std::to_string(result.read.firmwareLevel);
        }
        row.result = result.summary;
        row.status = result.status;
        row.reason = result.reason;
        row.seconds = run.report.seconds[i];
        // The items are moved out, since the results are not used again after this loop.
        row.items = std::move(result.items);
        report.rows.push_back(std::move(row));
    }
    std::string text;
    if (args.format == "json" && args.outputFile.empty()) {
        // Ten thousand printers' rows go out as they are written.
        io.out << std::setw(2) << auditJson(report) << "\n";
        return run.status;
    }
    if (args.format == "json") {
        text = auditJson(report).dump(2) + "\n";
    } else if (args.format == "html") {
        // html is accepted only here, through fleetOptions(audit, true).
        text = auditHtml(report);
    } else {
        text = auditTable(report);
    }
    if (args.outputFile.empty()) {
        io.out << text;
        return run.status;
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Replace mode writes the whole report. Any outcome other than Written is an input error, even
    // though every printer was already read.
    if (writeFileImage(args.outputFile, bytes, WriteMode::Replace, &reason) !=
        WriteStatus::Written) {
        throw InputError{args.outputFile + ": the report was not written: " + reason};
    }
    io.err << "written " << args.outputFile << "\n";
    return run.status;
}

// The print servers on the machine's networks, as nplink's device search
// finds them, each with its identification and, for a model of ours, the
// program and the target to use. Exit 0 when the search ran (whether or
// not it found anything), 3 when a device found did not tell what it is,
// 2 when the search could not run.
int runDiscover(const Io& io, const Args& args) {
    SearchOptions options;
    // --wait sets only the listen time after the broadcasts. The wait for each device's
    // identification stays at the library's time.
    options.waitMs = args.waitSeconds * 1000;
    options.serviceWaitMs = static_cast<int>(nplink::kDefaultTime) * 1000;
    const auto started = std::chrono::steady_clock::now();
    const SearchResult search = searchDevices(options, lineTo(io.err));
    // A search that could not run at all is a usage-level failure, exit 2.
    if (search.outcome == SearchOutcome::NoIcmp || search.outcome == SearchOutcome::Failed) {
        throw InputError{search.error};
    }
    if (search.outcome == SearchOutcome::Stopped) return kOk;  // the stop's own status follows
    int status = kOk;
    for (const FoundDevice& device : search.devices) {
        // A device that did not identify itself makes the exit status kUnreachable, but every
        // device is still listed.
        if (!device.identified) status = kUnreachable;
        std::string line = device.address + " (" + device.mac + "): ";
        if (device.profile != nullptr) {
            line +=
                device.model + ", lan:" + device.address + " with " + device.profile->programStem;
        } else if (device.identified) {
            line += device.model.empty() ? "names no model" : device.model + ", no model of ours";
        } else {
            line += device.why;
        }
        io.err << line << "\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Singular or plural, for devices and for networks.
    io.err << search.devices.size() << (search.devices.size() == 1 ? " device" : " devices")
           << " found on " << search.networks << (search.networks == 1 ? " network" : " networks")
           << " in " << secondsText(seconds) << "\n";

    // Only a device of one of our models gets a target, "lan:ADDRESS". The others get an empty
    // string.
    const auto targetOfDevice = [](const FoundDevice& device) {
        return device.profile != nullptr ? "lan:" + device.address : std::string();
    };
    if (args.format == "json") {
        nlohmann::ordered_json document = resultDocument("discover", status);
        nlohmann::ordered_json printers = nlohmann::ordered_json::array();
        for (const FoundDevice& device : search.devices) {
            nlohmann::ordered_json entry;
            const std::string target = targetOfDevice(device);
            entry["target"] =
                target.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(target);
            entry["model"] = device.profile != nullptr
                                 ? nlohmann::ordered_json(device.profile->programStem)
                                 : nlohmann::ordered_json(nullptr);
            entry["result"] = device.profile != nullptr ? "identified"
                              : device.identified       ? "other model"
                                                        : "not identified";
            // Per device, a device that did not identify itself is kUnreachable, whether or not it
            // has a model.
            entry["status"] = device.identified ? kOk : kUnreachable;
            entry["reason"] = device.why;
            entry["seconds"] = std::round(device.seconds * 10) / 10;
            entry["items"] = nlohmann::ordered_json::array();
            entry["address"] = device.address;
            entry["mac"] = device.mac;
            entry["identification"] = device.identified
                                          ? nlohmann::ordered_json(device.identification)
                                          : nlohmann::ordered_json(nullptr);
            entry["printer"] = device.model.empty() ? nlohmann::ordered_json(nullptr)
                                                    : nlohmann::ordered_json(device.model);
            printers.push_back(entry);
        }
        document["printers"] = printers;
        io.out << document.dump(2) << "\n";
        return status;
    }
    // One line per device, the target first, so that the lines feed
    // --targets-from; the heading and the devices without a target of ours
    // are "#" lines, which --targets-from passes over.
    std::size_t width = std::string("# TARGET").size();
    for (const FoundDevice& device : search.devices) {
        width = std::max(width, targetOfDevice(device).size());
    }
    const auto row = [&](const std::string& target, const std::string& address,
                         const std::string& mac, const std::string& program,
                         const std::string& identification) {
        io.out << std::left << std::setw(static_cast<int>(width) + 2) << target << std::setw(17)
               << address << std::setw(19) << mac << std::setw(10) << program << identification
               << "\n";
    };
    row("# TARGET", "ADDRESS", "MAC", "PROGRAM", "IDENTIFICATION");
    for (const FoundDevice& device : search.devices) {
        const std::string target = targetOfDevice(device);
        // A device without a target gets "# -", so --targets-from skips its line.
        row(target.empty() ? "# -" : target, device.address, device.mac,
            device.profile != nullptr ? device.profile->programStem : "-",
            device.identified ? device.identification : "(" + device.why + ")");
    }
    return status;
}

// The kinds of target this machine reaches, for the end of --help.
std::string targetKinds() {
    std::string text =
        "TARGET: lan:ADDRESS[:PORT]  a printer's raw TCP port (9100 when not given)\n";
    // A line is added for each target kind that is available on this machine, the way targetHelp
    // is built.
    if (deviceTargetsAvailable()) {
        text += "        device:PATH         a printer's device file, e.g. device:/dev/usb/lp0\n";
    }
    if (queueTargetsAvailable()) {
        text +=
            "        cups:QUEUE          a CUPS queue whose device is a socket:// address or a\n"
            "                            printer's device file; it must be idle, without jobs\n";
    }
    if (spoolerTargetsAvailable()) {
        text +=
            "        printer:NAME        a printer of the spooler, checked as the programs do\n";
    }
    // The hint appears only when some kind beyond lan exists, since lan printers are not listed.
    if (deviceTargetsAvailable() || queueTargetsAvailable() || spoolerTargetsAvailable()) {
        text += "        (pansetctl targets lists the printers of this machine)\n";
    }
    return text;
}

// The command line being declared: the options every command writes into,
// and for each command its parser and what runs it.
class CommandLine {
  public:
    using Runner = std::function<int(const Io&, const JobOptions&)>;

    // targetHelp tests the same availability as targetKinds, so a command's TARGET help and the
    // footer agree.
    CommandLine()
        : app{"pansetctl: read, compare, edit and write the menu settings of Korvent printers",
              "pansetctl"} {
        targetHelp = "lan:ADDRESS or lan:ADDRESS:PORT";
        if (deviceTargetsAvailable()) targetHelp += ", device:PATH";
        if (queueTargetsAvailable()) targetHelp += ", cups:QUEUE";
        if (spoolerTargetsAvailable()) targetHelp += ", printer:NAME";
        targetHelp += " (see TARGET below)";
    }

    // Commands are kept in the order they are added, and runCommand runs the first one that was
    // parsed. The runner may be null at first, as in addRead, which sets it afterwards.
    CLI::App* command(const std::string& name, const std::string& description, Runner run) {
        CLI::App* parser = app.add_subcommand(name, description);
        commands.push_back({parser, std::move(run)});
        return parser;
    }

    // Only table or json; CLI11 rejects any other value while parsing.
    void formatOption(CLI::App* command) {
        command->add_option("--format", args.format, "table or json")
            ->check(CLI::IsMember({"table", "json"}));
    }

    // The options of a command that talks to several printers at once.
    void fleetOptions(CLI::App* command, bool html = false) {
        // The range starts at 1, so --jobs 0 is rejected at parsing. 0 is only the default,
        // meaning all printers.
        command
            ->add_option("--jobs", args.jobs,
                         "Printers at a time (default: all, up to " +
                             std::to_string(kDefaultJobsLimit) + ")")
            ->check(CLI::Range(1, 1000000));
        command->add_option("--targets-from", args.targetsFrom,
                            "Read more targets from a file, one per line (\"-\": standard input)");
        command->add_option("--timeout", args.timeout,
                            "Seconds a printer may take to answer (at least 8, the default)");
        command->add_flag("-q,--quiet", args.quiet,
                          "Tell only about printers that failed or differ: no progress, no "
                          "line for a printer that succeeded");
        command->add_option("--retries", args.retries,
                            "Tries again at a printer that did not answer before anything was "
                            "written (default 0)");
        // audit alone passes html = true and also accepts html.
        if (html) {
            command->add_option("--format", args.format, "table, json or html")
                ->check(CLI::IsMember({"table", "json", "html"}));
        } else {
            formatOption(command);
        }
    }

    CLI::App app;
    // Shared by every subcommand, since only one runs. The runners keep references into it, so
    // this CommandLine must outlive them; it lives in runCommand.
    Args args;
    std::string targetHelp;
    // Pairs each parser with its runner, in the order the commands were added.
    std::vector<std::pair<CLI::App*, Runner>> commands;
};

void addModels(CommandLine& line) {
    const Args& args = line.args;
    auto* models =
        line.command("models", "The five models, their programs, file extensions and item counts",
                     [&](const Io& io, const JobOptions&) { return runModels(io, args); });
    line.formatOption(models);
}

void addRead(CommandLine& line) {
    Args& args = line.args;
    // No runner yet: it needs the -o option object, which exists only after add_option.
    CLI::App* read = line.command("read", "Read printers' settings (the start-up read)", nullptr);
    read->add_option("TARGET", args.targets, line.targetHelp);
    auto* output = read->add_option(
        "-o,--output", args.outputFile,
        "Write a setting file of the printer's model (extension added when absent); with "
        "several printers, a folder for their files");
    read->add_option("--model", args.model, "The model to expect (default: the printer's answer)");
    line.fleetOptions(read);
    // What runs it asks whether -o was given at all.
    line.commands.back().second = [&args, output](const Io& io, const JobOptions& options) {
        return runRead(io, args, options, output->count() > 0);
    };
}

void addShow(CommandLine& line) {
    Args& args = line.args;
    auto* show = line.command(
        "show", "Show a setting file page by page",
        [&](const Io& io, const JobOptions& options) { return runShow(io, args, options); });
    show->add_option("FILE", args.file, "A setting file")->required();
    line.formatOption(show);
    show->add_option("--model", args.model, "The model when the extension does not say");
}

void addDiff(CommandLine& line) {
    Args& args = line.args;
    auto* diff = line.command("diff",
                              "The items that differ between A and B, or between A and each "
                              "printer (exit 1 when any differ)",
                              [&](const Io& io, const JobOptions& options) {
                                  // B is checked here rather than marked required, because a
                                  // --targets-from list can stand in for it.
                                  if (args.targets.empty() && args.targetsFrom.empty())
                                      throw InputError{"diff needs B: a setting file or TARGETs"};
                                  return runDiff(io, args, options);
                              });
    diff->add_option("A", args.left, "A setting file or a TARGET")->required();
    // B and any further TARGETs share args.targets. One entry without a list is compared directly;
    // more go to the fleet.
    diff->add_option("B", args.targets, "A setting file or TARGETs");
    diff->add_option("--model", args.model, "The model of files and printers");
    line.fleetOptions(diff);
}

void addSet(CommandLine& line) {
    Args& args = line.args;
    auto* set = line.command(
        "set", "Change items of a setting file with the pages' rules",
        [&](const Io& io, const JobOptions& options) { return runSet(io, args, options); });
    set->add_option("FILE", args.file, "A setting file")->required();
    // Takes one or more assignments; each applies to FILE in the order given.
    set->add_option("ITEM=VALUE", args.assignments,
                    "An item (ITEM or PAGE.ITEM, e.g. MENU2.FONT) and its new value")
        ->required();
    set->add_option("--model", args.model, "The model when the extension does not say");
    line.formatOption(set);
}

void addApply(CommandLine& line) {
    Args& args = line.args;
    auto* apply = line.command(
        "apply", "Write a setting file to printers (Transferring)",
        [&](const Io& io, const JobOptions& options) { return runApply(io, args, options); });
    apply->add_option("FILE", args.file, "A setting file")->required();
    apply->add_option("TARGET", args.targets, line.targetHelp);
    apply->add_flag("--verify", args.verify,
                    "Read every printer back and report what it did not take");
    apply->add_flag("--check", args.check,
                    "Read every printer and report what would change; write nothing");
    apply->add_option("--backup", args.backupDir,
                      "Save each printer's settings in this folder before writing to it");
    apply->add_option("--model", args.model, "The model when the extension does not say");
    line.fleetOptions(apply);
}

void addAudit(CommandLine& line) {
    Args& args = line.args;
    auto* audit = line.command(
        "audit", "Read every printer and compare it with golden settings (exit 1 when any drifts)",
        [&](const Io& io, const JobOptions& options) { return runAudit(io, args, options); });
    audit->add_option("GOLDEN", args.file, "A setting file or settings document")->required();
    audit->add_option("TARGET", args.targets, line.targetHelp);
    audit->add_option("-o,--output", args.outputFile, "Write the report to this file");
    audit->add_option("--model", args.model, "The model when the extension does not say");
    line.fleetOptions(audit, true);
}

// default and print-list: a write after the start-up read, and nothing else.
void addPrinterCommand(CommandLine& line, const std::string& name, const std::string& description,
                       JobResult (*job)(const Target&, const JobOptions&, const LineSink&)) {
    Args& args = line.args;
    auto* command = line.command(
        name, description, [&args, name, job](const Io& io, const JobOptions& options) {
            const FleetRun run = runOnFleet(io, args, [&](const Target& t, const LineSink& say) {
                return job(t, options, say);
            });
            printFleet(io, name, run, args.format);
            return run.status;
        });
    command->add_option("TARGET", args.targets, line.targetHelp);
    command->add_option("--model", args.model, "The model to expect");
    line.fleetOptions(command);
}

int runTargets(const Io& io, const Args& args) {
    std::vector<ReachablePrinter> printers;
    std::string error;
    // A failure to list the machine's printers is kUnreachable (3), not a usage error.
    if (!listReachablePrinters(printers, error)) throw InputError{error, kUnreachable};
    nlohmann::json list = nlohmann::json::array();
    for (const ReachablePrinter& printer : printers) {
        if (args.format == "json") {
            list.push_back({{"target", printer.target}, {"device", printer.device}});
        } else {
            // Tab-separated with no heading, so that cut -f1 gives the targets alone.
            io.out << printer.target << "\t" << printer.device << "\n";
        }
    }
    if (args.format == "json") io.out << list.dump(2) << "\n";
    return kOk;
}

void addTargets(CommandLine& line) {
    const Args& args = line.args;
    auto* targets =
        line.command("targets", "The printers this machine reaches without a search, as targets",
                     [&](const Io& io, const JobOptions&) { return runTargets(io, args); });
    line.formatOption(targets);
    targets->footer(
        "Lists the CUPS queues whose device is a socket:// address or a printer's device\n"
        "file (Linux), or the spooler's printers of the five models (Windows).\n"
        "table: one line per printer, the target and its device separated by a tab, no\n"
        "heading, so that the first field feeds the other commands:\n"
        "  pansetctl targets | cut -f1 | xargs -d '\\n' pansetctl print-list\n"
        "json: an array of {\"target\": ..., \"device\": ...}.");
}

void addDiscover(CommandLine& line) {
    Args& args = line.args;
    auto* discover = line.command(
        "discover", "Find the print servers on this machine's networks (device search)",
        [&](const Io& io, const JobOptions&) { return runDiscover(io, args); });
    discover
        ->add_option("--wait", args.waitSeconds,
                     "Seconds to wait for answers to the search before the neighbour table is "
                     "read (default " +
                         std::to_string(nplink::kDefaultTime) + ")")
        ->check(CLI::Range(0, 3600));
    line.formatOption(discover);
    discover->footer(
        "Sends an ICMP echo to the broadcast address of every IPv4 network of the\n"
        "machine, reads the neighbour table, verifies with an echo each neighbour whose\n"
        "hardware address starts FE:FF:FF:FF or " +
        std::string(nplink::kVendorPrefix) +
        " and asks each device that answers\n"
        "for its identification on TCP 9200. Needs an ICMP socket: root or CAP_NET_RAW,\n"
        "or a group in net.ipv4.ping_group_range (Linux); an administrator (Windows).\n"
        "table: a line per device, its target first; \"#\" starts the heading and the\n"
        "devices of no model of ours, so that the lines feed --targets-from:\n"
        "  pansetctl discover | pansetctl read --targets-from - -o backups/\n"
        "json: the result object, a printer per device with its address, mac,\n"
        "identification and printer (the model it names) besides the usual fields.\n"
        "Exit status: 0 the search ran (also when it found nothing), 3 a device did\n"
        "not tell what it is, 2 the search could not run (no ICMP socket).");
}

int runCommand(const std::vector<std::string>& argsIn, std::istream& in, std::ostream& out,
               std::ostream& err, const RunSettings& settings) {
    // pauseDivisor is clamped to at least 1, so a zero or negative setting cannot divide the retry
    // pause by zero.
    const Io io{
        in, out, err, settings.terminal, settings.outputGone, std::max(1, settings.pauseDivisor)};
    CommandLine line;
    CLI::App& app = line.app;
    // Exactly one subcommand is required; without one, parsing fails with the usage error.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("pansetctl ") + PANSETCTL_VERSION);
    app.footer(
        targetKinds() +
        "Results go to the standard output (a table, or JSON with --format json: an\n"
        "object with \"schema\" 1, \"command\", \"status\" and, for printers, \"printers\":\n"
        "target, model, result, status, reason, seconds, items); messages and progress\n"
        "go to the standard error.\n"
        "Exit status: 0 success, 1 differences found or a printer refused something\n"
        "(a value, or a conversation as a printer of another model), 2 usage or input\n"
        "errors (or a search without an ICMP socket), 3 a printer not reached or its\n"
        "settings not read completely (or a device found that did not identify itself);\n"
        "130 or 143 after Ctrl-C or SIGTERM (running conversations are closed first).");
    app.set_help_all_flag("--help-all", "Every command's help");
    addModels(line);
    addRead(line);
    addShow(line);
    addDiff(line);
    addSet(line);
    addApply(line);
    addAudit(line);
    addPrinterCommand(line, "default", "Return printers to their defaults (Defaulting)",
                      defaultPrinter);
    addPrinterCommand(line, "print-list", "Have printers print their settings list", printList);
    addTargets(line);
    addDiscover(line);

    // CLI11 expects the program name in argv[0], so it is put before the arguments. argvText owns
    // the strings that argv points into, so it must outlive parse.
    std::vector<std::string> argvText{"pansetctl"};
    argvText.insert(argvText.end(), argsIn.begin(), argsIn.end());
    std::vector<char*> argv;
    for (std::string& text : argvText) argv.push_back(text.data());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help, the version or the parse error. It gives 0 for --help and
        // --version, which become kOk; anything else becomes kUsage.
        const int code = app.exit(e, out, err);
        return code == 0 ? kOk : kUsage;
    }

    try {
        // Built after parsing, because it reads the parsed options. Its errors are caught below
        // like any runner's.
        const JobOptions options = jobOptions(line.args, settings);
        for (const auto& [parser, run] : line.commands) {
            // The first parser that reports being parsed wins; with require_subcommand(1) there is
            // exactly one.
            if (parser->parsed()) return run(io, options);
        }
    } catch (const InputError& e) {
        err << "pansetctl: " << e.message << "\n";
        return e.status;
    }
    // Reached only if no registered parser reports being parsed.
    return kUsage;
}

}  // namespace

int runPansetctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const RunSettings& settings) {
    // Clears any stop left over from an earlier run in the same process, so this run does not
    // start stopped.
    clearStopRequest();
    const int status =
        runCommand(args, settings.in != nullptr ? *settings.in : std::cin, out, err, settings);
    // A report that did not reach its reader is a failure, whatever the
    // command found: a script would otherwise go on with a cut-off result.
    errno = 0;
    out.flush();
    const int error = errno;
    // A failed flush counts as a closed output, even when the command itself succeeded.
    if (out.fail()) requestStop(StopReason::OutputClosed);
    const StopReason stopped = stopReason();
    clearStopRequest();  // the next in-process run starts afresh
    // Without a stop the command's own status stands; with one, the stop decides the exit status
    // instead.
    if (stopped == StopReason::None) return status;
    if (stopped == StopReason::OutputClosed) {
        err << "pansetctl: cannot write the output: "
            << (error != 0 ? std::generic_category().message(error) : "the stream refused it")
            << "\n";
    } else {
        err << "pansetctl: stopped; no further printer was started, the running conversations "
               "were closed\n";
    }
    return stoppedExitStatus(stopped);
}

int runPansetctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 bool terminal) {
    // Default settings with only the terminal flag set, so the defaults decide the input, the
    // pauses and the bounds.
    RunSettings settings;
    settings.terminal = terminal;
    return runPansetctl(args, out, err, settings);
}

}  // namespace cli
}  // namespace panset
