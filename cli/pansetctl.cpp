#include "cli/pansetctl.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "cli/device_lan_library.h"
#include "cli/print_queues.h"
#include "cli/printer_jobs.h"
#include "cli/reachable_printers.h"
#include "cli/setting_views.h"
#include "cli/spooler_target.h"
#include "cli/stop_request.h"
#include "files/setting_file.h"

namespace panset {
namespace cli {

namespace {

struct Io {
    std::ostream& out;
    std::ostream& err;
    bool terminal;
};

// A usage or input error with its message; a target that cannot be looked
// up because what knows it does not answer is a printer not reached.
struct InputError {
    std::string message;
    int status = kUsage;
};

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
    const auto kind = fileKindOf(path);
    ValueSet set;
    if (model != nullptr) {
        if (kind && kind->profile != model) {
            throw InputError{path + ": a file of " + kind->profile->programStem + ", not of " +
                             model->programStem};
        }
        set.profile = model;
        set.panel = kind ? kind->panel : PanelType::Led;
    } else if (kind) {
        set.profile = kind->profile;
        set.panel = kind->panel;
    } else {
        throw InputError{path + ": the extension names no model; give --model"};
    }
    set.modelCode = set.profile->defaultModelCode;
    std::string error;
    if (!readSettingFile(path, *set.profile, set.values, error)) throw InputError{error};
    return set;
}

// A target checked and its host looked up, before any conversation.
Target targetOf(const std::string& text) {
    Target target;
    std::string error;
    if (!parseTarget(text, target, error)) throw InputError{error};
    int status = kUsage;
    if (!resolveTarget(target, error, status)) throw InputError{error, status};
    return target;
}

LineSink lineTo(std::ostream& stream) {
    return [&stream](const std::string& line) { stream << line << "\n" << std::flush; };
}

void printValues(const Io& io, const ValueSet& set, const std::string& format) {
    if (format == "json") {
        io.out << jsonView(set).dump(2) << "\n";
    } else {
        io.out << tableView(set);
    }
}

// The values of a file or of a printer (the start-up read).
ValueSet valuesOf(const Io& io, const std::string& source, const JobOptions& options, int& status) {
    if (!looksLikeTarget(source)) return loadFile(source, options.model);
    const Target target = targetOf(source);
    JobResult result = readPrinter(target, options, [&](const std::string& line) {
        io.err << source << ": " << line << "\n";
    });
    status = result.status;
    return result.read;
}

int worst(const std::vector<JobResult>& results) {
    int status = kOk;
    for (const JobResult& result : results) status = std::max(status, result.status);
    return status;
}

// Runs a job on every target in parallel and prints the summary table.
int runOnFleet(const Io& io, const std::vector<std::string>& texts, int jobs, const Job& job) {
    std::vector<Target> targets;
    for (const std::string& text : texts) targets.push_back(targetOf(text));
    if (jobs < 1) throw InputError{"--jobs must be at least 1"};
    const FleetReport report = runFleet(
        targets, jobs, job,
        [&](const std::string& line) {
            io.out << line << "\n" << std::flush;
            if (!io.out) requestStop(StopReason::OutputClosed);
        },
        [&](int done, int total) {
            if (io.terminal)
                io.err << "\r" << done << "/" << total << " printers done" << std::flush;
        });
    if (io.terminal) io.err << "\n";
    std::size_t width = 6;
    for (const Target& target : targets) width = std::max(width, target.text.size());
    io.out << std::left << std::setw(static_cast<int>(width) + 2) << "TARGET" << std::setw(24)
           << "RESULT"
           << "TIME\n";
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::ostringstream time;
        time << std::fixed << std::setprecision(1) << report.seconds[i] << " s";
        io.out << std::left << std::setw(static_cast<int>(width) + 2) << targets[i].text
               << std::setw(24) << report.results[i].summary << time.str() << "\n";
    }
    return worst(report.results);
}

std::string withExtension(const std::string& path, const ModelProfile& profile, PanelType panel) {
    const std::string ext = settingFileExtension(profile, panel);
    if (std::filesystem::path(path).has_extension()) {
        const auto kind = fileKindOf(path);
        if (kind && (kind->profile != &profile ||
                     settingFileExtension(*kind->profile, kind->panel) != ext)) {
            throw InputError{path + ": the settings of this printer go in a ." + ext + " file"};
        }
        return path;
    }
    return path + "." + ext;
}

// The kinds of target this machine reaches, for the end of --help.
std::string targetKinds() {
    std::string text =
        "TARGET: lan:ADDRESS[:PORT]  a printer's raw TCP port (9100 when not given)\n";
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
    if (deviceTargetsAvailable() || queueTargetsAvailable() || spoolerTargetsAvailable()) {
        text += "        (pansetctl targets lists the printers of this machine)\n";
    }
    return text;
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const RunSettings& settings) {
    Io io{out, err, settings.terminal};
    CLI::App app{"pansetctl: read, compare, edit and write the menu settings of Korvent printers",
                 "pansetctl"};
    app.require_subcommand(1);
    app.footer(targetKinds() +
               "Exit status: 0 success, 1 differences found or a printer refused something\n"
               "(a value, or a conversation as a printer of another model), 2 usage or input\n"
               "errors, 3 a printer not reached or its settings not read completely;\n"
               "130 or 143 after Ctrl-C or SIGTERM (running conversations are closed first).");
    app.set_help_all_flag("--help-all", "Every command's help");

    std::string model;
    std::string format = "table";
    int jobs = 8;
    const auto formats = CLI::IsMember({"table", "json"});
    std::string targetHelp = "lan:ADDRESS or lan:ADDRESS:PORT";
    if (deviceTargetsAvailable()) targetHelp += ", device:PATH";
    if (queueTargetsAvailable()) targetHelp += ", cups:QUEUE";
    if (spoolerTargetsAvailable()) targetHelp += ", printer:NAME";
    targetHelp += " (see TARGET below)";

    auto* models = app.add_subcommand("models",
                                      "The five models, their programs, file "
                                      "extensions and item counts");
    models->add_option("--format", format, "table or json")->check(formats);

    std::string target;
    std::string outputFile;
    auto* read = app.add_subcommand("read", "Read a printer's settings (the start-up read)");
    read->add_option("TARGET", target, targetHelp)->required();
    read->add_option("-o,--output", outputFile,
                     "Write a setting file of the printer's model (extension added when absent)");
    read->add_option("--format", format, "table or json")->check(formats);
    read->add_option("--model", model, "The model to expect (default: the printer's answer)");

    std::string file;
    auto* show = app.add_subcommand("show", "Show a setting file page by page");
    show->add_option("FILE", file, "A setting file")->required();
    show->add_option("--format", format, "table or json")->check(formats);
    show->add_option("--model", model, "The model when the extension does not say");

    std::string left, right;
    auto* diff = app.add_subcommand("diff",
                                    "The items that differ between two sets of settings "
                                    "(exit 1 when any differ)");
    diff->add_option("A", left, "A setting file or a TARGET")->required();
    diff->add_option("B", right, "A setting file or a TARGET")->required();
    diff->add_option("--model", model, "The model of files and printers");

    std::vector<std::string> assignments;
    auto* set = app.add_subcommand("set", "Change items of a setting file with the pages' rules");
    set->add_option("FILE", file, "A setting file")->required();
    set->add_option("ITEM=VALUE", assignments,
                    "An item (ITEM or PAGE.ITEM, e.g. MENU2.FONT) and its new value")
        ->required();
    set->add_option("--model", model, "The model when the extension does not say");

    std::vector<std::string> targets;
    bool verify = false;
    auto* apply = app.add_subcommand("apply", "Write a setting file to printers (Transferring)");
    apply->add_option("FILE", file, "A setting file")->required();
    apply->add_option("TARGET", targets, targetHelp)->required();
    apply->add_flag("--verify", verify, "Read every printer back and report what it did not take");
    apply->add_option("--jobs", jobs, "Printers at a time (default 8)");
    apply->add_option("--model", model, "The model when the extension does not say");

    auto* defaulting =
        app.add_subcommand("default", "Return printers to their defaults (Defaulting)");
    defaulting->add_option("TARGET", targets, targetHelp)->required();
    defaulting->add_option("--jobs", jobs, "Printers at a time (default 8)");
    defaulting->add_option("--model", model, "The model to expect");

    auto* listing = app.add_subcommand("print-list", "Have printers print their settings list");
    listing->add_option("TARGET", targets, targetHelp)->required();
    listing->add_option("--jobs", jobs, "Printers at a time (default 8)");
    listing->add_option("--model", model, "The model to expect");

    auto* listTargets = app.add_subcommand(
        "targets", "The printers this machine reaches without a search, as targets");
    listTargets->add_option("--format", format, "table or json")->check(formats);
    listTargets->footer(
        "Lists the CUPS queues whose device is a socket:// address or a printer's device\n"
        "file (Linux), or the spooler's printers of the five models (Windows).\n"
        "table: one line per printer, the target and its device separated by a tab, no\n"
        "heading, so that the first field feeds the other commands:\n"
        "  pansetctl targets | cut -f1 | xargs -d '\\n' pansetctl print-list\n"
        "json: an array of {\"target\": ..., \"device\": ...}.");

    std::vector<std::string> argv_text{"pansetctl"};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : argv_text) argv.push_back(text.data());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? kOk : kUsage;
    }

    try {
        JobOptions options;
        options.model = modelOption(model);
        options.pauseDivisor = settings.pauseDivisor;
        options.bounds = PortBounds{settings.connectMs, settings.transferMs};

        if (listTargets->parsed()) {
            std::vector<ReachablePrinter> printers;
            std::string error;
            if (!listReachablePrinters(printers, error)) throw InputError{error, kUnreachable};
            nlohmann::json list = nlohmann::json::array();
            for (const ReachablePrinter& printer : printers) {
                if (format == "json") {
                    list.push_back({{"target", printer.target}, {"device", printer.device}});
                } else {
                    out << printer.target << "\t" << printer.device << "\n";
                }
            }
            if (format == "json") out << list.dump(2) << "\n";
            return kOk;
        }

        if (models->parsed()) {
            nlohmann::json list = nlohmann::json::array();
            std::ostringstream table;
            table << std::left << std::setw(10) << "PROGRAM" << std::setw(22) << "PRINTER"
                  << std::setw(12) << "EXTENSIONS"
                  << "ITEMS\n";
            for (const ModelProfile* profile : allProfiles()) {
                const std::string& led = settingFileExtension(*profile, PanelType::Led);
                const std::string& lcd = settingFileExtension(*profile, PanelType::Lcd);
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
            if (format == "json") {
                out << list.dump(2) << "\n";
            } else {
                out << table.str();
            }
            return kOk;
        }

        if (read->parsed()) {
            const Target printer = targetOf(target);
            JobResult result = readPrinter(printer, options, lineTo(err));
            if (result.status != kOk) return result.status;
            if (!outputFile.empty()) {
                const std::string path =
                    withExtension(outputFile, *result.read.profile, result.read.panel);
                std::string error;
                if (!writeSettingFile(path, *result.read.profile, result.read.panel,
                                      result.read.values, error)) {
                    throw InputError{error};
                }
                err << "written " << path << "\n";
                if (format == "json") printValues(io, result.read, format);
                return kOk;
            }
            printValues(io, result.read, format);
            return kOk;
        }

        if (show->parsed()) {
            printValues(io, loadFile(file, options.model), format);
            return kOk;
        }

        if (diff->parsed()) {
            int status = kOk;
            const ValueSet a = valuesOf(io, left, options, status);
            if (status != kOk) return status;
            const ValueSet b = valuesOf(io, right, options, status);
            if (status != kOk) return status;
            if (a.profile != b.profile) {
                throw InputError{left + " holds " + a.profile->programStem + " settings, " + right +
                                 " holds " + b.profile->programStem + " settings"};
            }
            const auto lines = differences(a, b);
            for (const std::string& line : lines) out << line << "\n";
            return lines.empty() ? kOk : kDiffers;
        }

        if (set->parsed()) {
            ValueSet values = loadFile(file, options.model);
            std::vector<std::string> errors;
            SettingValues changed = values.values;
            if (!applyAssignments(values, assignments, changed, errors)) {
                for (const std::string& error : errors) err << "pansetctl: " << error << "\n";
                err << "pansetctl: nothing was changed\n";
                return kUsage;
            }
            std::string error;
            if (!writeSettingFile(file, *values.profile, values.panel, changed, error)) {
                throw InputError{error};
            }
            return kOk;
        }

        if (apply->parsed()) {
            const ValueSet values = loadFile(file, options.model);
            return runOnFleet(io, targets, jobs, [&](const Target& t, const LineSink& say) {
                return applyToPrinter(t, options, values, verify, say);
            });
        }
        if (defaulting->parsed()) {
            return runOnFleet(io, targets, jobs, [&](const Target& t, const LineSink& say) {
                return defaultPrinter(t, options, say);
            });
        }
        if (listing->parsed()) {
            return runOnFleet(io, targets, jobs, [&](const Target& t, const LineSink& say) {
                return printList(t, options, say);
            });
        }
    } catch (const InputError& e) {
        err << "pansetctl: " << e.message << "\n";
        return e.status;
    }
    return kUsage;
}

}  // namespace

int runPansetctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const RunSettings& settings) {
    clearStopRequest();
    int status = runCommand(args, out, err, settings);
    if (!out.flush()) requestStop(StopReason::OutputClosed);
    if (!stopRequested()) return status;
    err << (stopReason() == StopReason::OutputClosed
                ? "pansetctl: the output cannot be written; no further printer was started, "
                  "the running conversations were closed\n"
                : "pansetctl: stopped; no further printer was started, the running "
                  "conversations were closed\n");
    return stoppedExitStatus();
}

int runPansetctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 bool terminal) {
    RunSettings settings;
    settings.terminal = terminal;
    return runPansetctl(args, out, err, settings);
}

}  // namespace cli
}  // namespace panset
