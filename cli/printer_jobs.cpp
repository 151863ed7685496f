/*
 * Turns a resolved target into conversations with one printer and runs such jobs across a fleet.
 * resolveTarget fills in the address of a host or cups: target; startUp then checks the spooler
 * printer or queue, builds a PrinterSession (program state, clock, library, link and a console
 * front end) and does the start-up read, moving to another model's profile when the printer names
 * a different model. Reading, applying a file, defaulting and list printing each begin with that
 * read; applying compares, may back up, writes and reads again to verify. Each failure becomes a
 * JobResult with status, summary and reason, and is also said to the job's LineSink.
 */
#include "cli/printer_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/closing_link.h"
#include "cli/device_lan_library.h"
#include "cli/queue_target.h"
#include "cli/side_by_side.h"
#include "cli/socket_calls.h"
#include "cli/socket_lan_library.h"
#include "cli/spooler_target.h"
#include "cli/stop_request.h"
#include "link/lan_link.h"
#include "session/icons.h"
#include "session/program_state.h"

namespace panset {
namespace cli {

// Folds a multi-line message into one line: each newline becomes one space, leading spaces and
// runs of spaces are dropped, and trailing spaces are trimmed; "Paper\n  out " becomes "Paper
// out".
std::string messageLine(const char* text) {
    std::string line;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else if (*c != ' ' || (!line.empty() && line.back() != ' ')) {
            line += *c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

namespace {

// Socket startup and cleanup are paired around the single lookup; a failed startup is reported the
// same way as a name that cannot be resolved.
bool resolveHost(Target& target, std::string& error) {
    std::uint32_t address = 0;
    const bool started = sockets::startup();
    const bool found = started && sockets::resolve(target.host, address);
    if (started) sockets::cleanup();
    if (!found) {
        error = "\"" + target.text + "\": cannot resolve \"" + target.host + "\"";
        return false;
    }
    // The address is read byte by byte in memory order, so the first byte stored becomes the first
    // number of the dotted form.
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    target.address = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." +
                     std::to_string(b[2]) + "." + std::to_string(b[3]);
    return true;
}

// A queue's device URI becomes the way to its printer: a socket:// address
// is checked and looked up as a lan: target is, a device file is taken as
// a device: target.
bool resolveQueue(Target& target, std::string& error, int& status) {
    PrintQueue queue;
    // NotReached alone is marked kUnreachable; every other refusal here keeps the kUsage that
    // resolveTarget set.
    const QueueAnswer answer = lookUpQueue(target.queueName, queue, error);
    if (answer == QueueAnswer::NotReached) {
        status = kUnreachable;
        error = "\"" + target.text + "\": " + error;
        return false;
    }
    if (answer == QueueAnswer::NoSuchQueue) {
        // The known queues are listed to help the user; when even the list fails, its error is
        // shown instead.
        std::vector<PrintQueue> queues;
        std::string listError;
        const std::string known = listQueues(queues, listError) == QueueAnswer::Found
                                      ? "its queues: " + queueNames(queues)
                                      : listError;
        error = "\"" + target.text + "\": no queue \"" + target.queueName + "\" in the print " +
                "system (" + printSystemName() + "); " + known;
        return false;
    }
    const QueueWay way = queueWayOf(queue.device);
    switch (way.kind) {
        case QueueWay::Kind::Refused:
            error = "\"" + target.text + "\": " + way.refusal;
            return false;
        case QueueWay::Kind::Device:
            target.devicePath = way.path;
            return true;
        case QueueWay::Kind::Lan:
            break;
    }
    Target lan;
    const std::string lanText = "lan:" + way.host + ":" + std::to_string(way.port);
    if (!parseTarget(lanText, lan, error) || !resolveHost(lan, error)) {
        error = "\"" + target.text + "\" (device " + queue.device.shown + "): " + error;
        return false;
    }
    target.host = lan.host;
    target.port = lan.port;
    target.address = lan.address;
    return true;
}

}  // namespace

bool resolveTarget(Target& target, std::string& error, int& status) {
    // Usage is the default status; only an unreachable print system raises it to kUnreachable.
    status = kUsage;
    if (!target.queueName.empty()) return resolveQueue(target, error, status);
    // Spooler and device targets need no lookup before the conversation.
    if (!target.spoolerName.empty() || !target.devicePath.empty()) return true;
    return resolveHost(target, error);
}

namespace {

class SteadyClock : public Clock {
  public:
    // A divisor below 1 is taken as 1, so a sleep never divides by zero; with divisor 10 a 500 ms
    // pause lasts 50 ms, while the clock itself runs at normal speed.
    explicit SteadyClock(int divisor) : divisor_(divisor < 1 ? 1 : divisor) {}
    void sleep(int milliseconds) override { side_by_side::pause(milliseconds / divisor_); }
    std::int64_t nowMilliseconds() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

  private:
    int divisor_;
};

// The conversations' front end on a console: messages are kept for naming
// a failure; nothing waits for an answer.
class ConsoleUi : public ConversationUi {
  public:
    // Newlines become spaces, so that failure() can quote a stored message as one line.
    void showMessage(const std::string& text, int) override {
        std::string line = text;
        for (char& c : line) {
            if (c == '\n') c = ' ';
        }
        messages.push_back(line);
    }
    // The console stands in for a person: every confirmation is granted and no quit is ever asked
    // for.
    bool confirm(const std::string&) override { return true; }
    QuitAnswer askQuit(const std::string&) override { return QuitAnswer::No; }
    void showBusyNotice(const std::string&) override {}
    void destroyBusyNotice() override {}
    void setBusyCursor(bool) override {}
    void refreshPage() override {}
    void collectPage() override {}
    void printFinished() override {}
    // Only the latest reply is kept; failure(), incomplete() and readDone() read it.
    void trace(const Bytes& reply) override { lastReply = reply; }

    std::vector<std::string> messages;
    Bytes lastReply;
};

// The 8-character model answer in a start-up answer, or empty.
std::string modelAnswerOf(const Bytes& reply) {
    const std::size_t at = findMarker(reply, 0, kModelMarker);
    // When the marker is missing or too near the end to hold the cell, the answer is empty.
    if (at + kCellStride + kCellLength > reply.size()) return {};
    return std::string(reply.begin() + static_cast<std::ptrdiff_t>(at + kCellStride),
                       reply.begin() + static_cast<std::ptrdiff_t>(at + kCellStride + kCellLength));
}

const NamedCode* answerOf(const ModelProfile& profile, const std::string& answer) {
    for (const NamedCode& code : profile.modelAnswers) {
        // An exact comparison, trailing spaces included.
        if (code.name == answer) return &code;
    }
    return nullptr;
}

// The model a start-up answer names, among `allowed` (null: any).
const ModelProfile* modelNamedBy(const Bytes& reply, const ModelProfile* allowed,
                                 const NamedCode** code) {
    const std::string answer = modelAnswerOf(reply);
    // The first profile in allProfiles() order that knows the answer wins; `allowed` narrows the
    // search to one profile, and `code` is filled only when asked for.
    for (const ModelProfile* candidate : allProfiles()) {
        if (allowed != nullptr && candidate != allowed) continue;
        if (const NamedCode* found = answerOf(*candidate, answer)) {
            if (code != nullptr) *code = found;
            return candidate;
        }
    }
    return nullptr;
}

// Trailing spaces are trimmed, bytes outside printable ASCII become '?', and the result is quoted:
// "AB\x01  " becomes "\"AB?\"".
std::string shown(const std::string& answer) {
    std::string text = answer;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    }
    return "\"" + text + "\"";
}

std::string itemNames(const std::vector<const SettingItem*>& items) {
    std::string names;
    // At most eight items are named; with eleven, the first eight are followed by " and 3 more".
    const std::size_t shownCount = std::min<std::size_t>(items.size(), 8);
    for (std::size_t i = 0; i < shownCount; ++i) {
        names +=
            (i == 0 ? "" : ", ") + std::string(pageName(items[i]->page)) + "." + items[i]->name;
    }
    if (items.size() > shownCount) {
        names += " and " + std::to_string(items.size() - shownCount) + " more";
    }
    return names;
}

// The TCP library to the target's port, or the device library to its
// device file.
std::unique_ptr<ReportingLanLibrary> libraryFor(const Target& target, const PortBounds& bounds) {
    if (!target.devicePath.empty()) return makeDeviceLanLibrary(target.devicePath, bounds);
    return std::make_unique<SocketLanLibrary>(target.port, bounds);
}

// One printer's conversations with one model: its own state, link and clock.
class PrinterSession : public LinkProvider {
  public:
    // Members are built in their declared order, so state, clock, ui and library exist before
    // lanLink takes references to them; reordering the fields would hand lanLink unbuilt objects.
    PrinterSession(const ModelProfile& profile, int modelCode, const Target& target,
                   const SpoolerPrinter* spooler, const JobOptions& options)
        : clock(options.pauseDivisor),
          library(libraryFor(target, options.bounds)),
          lanLink(profile, state.printer, *library, clock, ui),
          context{state, panel, *this, clock, ui},
          spooler_(spooler) {
        initProgramState(state, profile);
        if (spooler != nullptr) {
            // Its port decides: the mailbox, or the address in the port name.
            state.printer = spooler->printer;
        } else {
            // A device file takes the place of the address: the device
            // library opens its own path whatever the port name gives, and
            // a path, which begins with "/", always gives an address.
            const std::string& address = !target.devicePath.empty() ? target.devicePath
                                         : target.address.empty()   ? target.host
                                                                    : target.address;
            state.printer.portState = PortState::NetworkPort;
            state.printer.printerName = target.text;
            state.printer.portName = profile.lan.addressRule == LanAddressRule::AfterUnderscore
                                         ? "LAN_" + address
                                         : address;
        }
        state.printer.modelCode = modelCode;
    }
    bool openMailbox() override {
        // Nothing to open, and success, when there is no spooler printer, its port is not Ready,
        // or the mailbox is already open.
        if (spooler_ == nullptr || state.printer.portState != PortState::Ready || mailbox_)
            return true;
        mailbox_ = openMailboxConnection(*state.profile, *spooler_, clock);
        // Kept as a message, so failure() can name it when nothing more specific applies.
        if (!mailbox_) ui.messages.push_back("the port monitor's mailbox cannot be opened");
        return mailbox_ != nullptr;
    }
    PrinterLink& link(ConnectionKind kind) override {
        // Local conversations use the mailbox once it is open; everything else goes over lanLink.
        PrinterLink& inner = kind == ConnectionKind::Local && mailbox_ ? mailbox_->link() : lanLink;
        // The closing wrapper is rebuilt only when the inner link changes, so repeated calls
        // return the same wrapper; the session owns it, and the wrapper's callbacks capture
        // `this`.
        if (!closing_ || closingInner_ != &inner) {
            closingInner_ = &inner;
            const bool lan = &inner == &lanLink;
            closing_ = std::make_unique<ClosingLink>(
                inner, clock,
                [this](const Bytes& answer, ReadRequest request) {
                    return answerComplete(answer, request);
                },
                [this, lan]() { return !lan || library->lastRead() == ReadOutcome::Data; },
                library->bounds().transferMs);
        }
        return *closing_;
    }

    // Whether an answer holds everything its read asks for, judged with the
    // model it names (a start-up answer) or this session's model.
    bool answerComplete(const Bytes& answer, ReadRequest request) const {
        const ModelProfile* profile = state.profile;
        // A start-up answer from another model is judged with that model's profile, so its records
        // are not counted as missing against this session's model.
        if (request == ReadRequest::StartUp) {
            if (const ModelProfile* named = modelNamedBy(answer, nullptr, nullptr)) profile = named;
        }
        return answerContents(answer, request, *profile).complete();
    }

    // A new conversation: what the last one met is forgotten.
    void beginConversation() {
        // Cleared, so that failure() and incomplete() see only what the next conversation meets.
        ui.lastReply.clear();
        ui.messages.clear();
    }

    // Takes the values of a start-up answer that another session received,
    // as this session's read would have taken them.
    void takeStartUpAnswer(const Bytes& answer) {
        // Starts from the catalogue's defaults, so values the answer does not hold keep their
        // defaults, as in a read of its own.
        state.readValues = state.profile->catalogue->defaults();
        DecodeTarget target{state.readValues, state.reportedModelCode, state.firmwareLevel, panel};
        decodeAnswer(answer, ReadRequest::StartUp, *state.profile, state.printer.modelCode, target,
                     nullptr);
        state.settingValues = state.readValues;
        // Kept, so that readDone() and incomplete() work on this session as if it had read the
        // answer itself.
        ui.lastReply = answer;
    }

    ValueSet values() const {
        ValueSet set;
        set.profile = state.profile;
        set.panel = panel;
        set.values = state.settingValues;
        set.firmwareLevel = state.firmwareLevel;
        set.modelCode = state.printer.modelCode;
        set.fromPrinter = true;
        return set;
    }

    // A failed conversation, named by what the link met.
    JobResult failure(const char* doing) const {
        JobResult failed;
        failed.status = kUnreachable;
        const Bytes& reply = ui.lastReply;
        std::string why;
        if (closing_ && closing_->refusedForStop()) {
            failed.summary = "stopped";
            why = "stopped on request; the conversation was closed";
        } else if (library->outOfDescriptors()) {
            failed.summary = "no descriptor";
            why = "no file descriptor left (raise the limit, e.g. ulimit -n)";
        } else if (library->openFailure().known()) {
            failed.summary = library->openFailure().summary;
            why = library->openFailure().reason;
        } else if (library->lastRead() == ReadOutcome::Reset) {
            failed.summary = "connection reset";
            why = "the connection was reset by the printer's side";
        } else if (!reply.empty() && findMarker(reply, 0, kModelMarker) >= reply.size() &&
                   findMarker(reply, 0, kNvramMarker) >= reply.size()) {
            failed.summary = "not understood";
            why = "the answer (" + std::to_string(reply.size()) +
                  " bytes) was not understood: it holds no settings";
        } else if (!reply.empty()) {
            failed.summary = "incomplete";
            why = "the answer (" + std::to_string(reply.size()) +
                  " bytes) lacks the settings; nothing was taken";
        } else if (library->lastRead() == ReadOutcome::Closed) {
            failed.summary = "connection closed";
            why = "the printer's side closed the connection without an answer";
        } else if (library->lastRead() == ReadOutcome::Silent) {
            failed.summary = "no answer";
            why = "the printer took the request and gave no answer";
        } else {
            failed.summary = "unreachable";
            why = ui.messages.empty() ? std::string("no response") : ui.messages.back();
        }
        failed.reason = std::string(doing) + ": " + why;
        return failed;
    }

    ProgramState state;
    PanelType panel = PanelType::Led;
    SteadyClock clock;
    ConsoleUi ui;
    std::unique_ptr<ReportingLanLibrary> library;
    LanLink lanLink;
    ConversationContext context;

  private:
    const SpoolerPrinter* spooler_;
    std::unique_ptr<MailboxConnection> mailbox_;
    std::unique_ptr<ClosingLink> closing_;
    PrinterLink* closingInner_ = nullptr;
};

// An answer that lacks records, or holds values in no list, is no read.
bool incomplete(const PrinterSession& session, ReadRequest request, const ModelProfile& profile,
                JobResult& failed) {
    const Bytes& answer = session.ui.lastReply;
    const AnswerContents contents = answerContents(answer, request, profile);
    // A complete answer with nothing refused is a read; when records are missing, those are named
    // before any refused values.
    if (contents.complete() && contents.refused.empty()) return false;
    failed = JobResult{};
    failed.status = kUnreachable;
    failed.summary = "incomplete";
    std::string what;
    if (!contents.missing.empty()) {
        what = "lacks " + std::to_string(contents.missing.size()) + " of " +
               std::to_string(profile.catalogue->itemCount()) +
               " items: " + itemNames(contents.missing);
    } else if (!contents.refused.empty()) {
        what = "holds values in no list for " + itemNames(contents.refused);
    } else {
        what = "lacks the model or version answer";
    }
    std::string cause;
    const ReadOutcome last = session.library->lastRead();
    // A reset also changes the summary; a closed connection only adds its cause to the reason.
    if (last == ReadOutcome::Reset) {
        failed.summary = "connection reset";
        cause = " (the connection was reset after " + std::to_string(answer.size()) + " bytes)";
    } else if (last == ReadOutcome::Closed) {
        cause = " (the printer's side closed the connection after " +
                std::to_string(answer.size()) + " bytes)";
    }
    failed.reason = "incomplete read: the printer's answer " + what + cause + "; nothing was taken";
    return true;
}

struct StartUp {
    // Declared before `session`, so it is destroyed after it, because the session keeps a pointer
    // to it.
    std::unique_ptr<SpoolerPrinter> spooler;  // printer:NAME; outlives the session
    std::unique_ptr<PrinterSession> session;
    JobResult failed;  // when session is null
};

StartUp failedStartUp(StartUp start, JobResult failed, const LineSink& say) {
    start.session.reset();
    // Retrying is offered only for unreachable printers that were not stopped on request.
    failed.retryable = failed.status == kUnreachable && failed.summary != "stopped";
    start.failed = std::move(failed);
    say(start.failed.reason);
    return start;
}

// A cups: target's queue, checked as the programs check a spooler printer
// and right before the conversation, since a job may have come since the
// target was resolved: no job in it, not stopped.
bool queueTakesConversation(const Target& target, JobResult& failed) {
    PrintQueue queue;
    std::string why;
    const QueueAnswer answer = lookUpQueue(target.queueName, queue, why);
    // A queue that is found but has a job or is stopped counts as not ready; a queue that is gone
    // is a usage error, not an unreachable one.
    if (answer == QueueAnswer::Found && queueReady(queue, why)) return true;
    failed = JobResult{};
    failed.status = kUnreachable;
    failed.summary = answer == QueueAnswer::NotReached ? "not reached" : "not ready";
    if (answer == QueueAnswer::NoSuchQueue) {
        failed.status = kUsage;
        failed.summary = "not found";
        why = "the queue \"" + target.queueName + "\" is gone";
    }
    failed.reason = "not used: " + why;
    return false;
}

// The start-up read with the model of --model (or of the spooler's
// driver), otherwise with the first model. When the printer answers
// another model, its answer is taken with that model's profile: no second
// conversation is opened.
StartUp startUp(const Target& target, const JobOptions& options, const LineSink& say) {
    StartUp start;
    // Without --model the first profile is tried; the printer's answer may still move to another
    // model below.
    const ModelProfile* profile = options.model ? options.model : allProfiles().front();
    int modelCode = profile->defaultModelCode;
    if (!target.spoolerName.empty()) {
        // The spooler's checks come before anything is sent; its driver
        // names the model to try first.
        start.spooler = std::make_unique<SpoolerPrinter>();
        std::string error;
        int status = kUnreachable;
        if (!findSpoolerPrinter(target.spoolerName, options.model, *start.spooler, error, status)) {
            JobResult failed;
            failed.status = status;
            failed.summary = status == kUsage ? "not found" : "not ready";
            failed.reason = "not used: " + error;
            return failedStartUp(std::move(start), failed, say);
        }
        // The driver's model is used only when --model is not given; the driver's model code
        // replaces the default unless it is undecided.
        if (options.model == nullptr && start.spooler->driverModel != nullptr) {
            profile = start.spooler->driverModel;
        }
        const int driverCode = modelCodeForDriver(*profile, start.spooler->printer.driverName);
        if (driverCode != kModelCodeUndecided) modelCode = driverCode;
    }
    JobResult refused;
    // Checked right before the session, so a job that came after resolving still stops the
    // conversation.
    if (!target.queueName.empty() && !queueTakesConversation(target, refused)) {
        return failedStartUp(std::move(start), refused, say);
    }
    auto session =
        std::make_unique<PrinterSession>(*profile, modelCode, target, start.spooler.get(), options);
    const ReadResult result = readSettings(ReadRequest::StartUp, session->context);
    if (result == ReadResult::Failed) {
        return failedStartUp(std::move(start), session->failure("not read"), say);
    }
    // A copy, because the session that holds the reply may be replaced below.
    const Bytes answer = session->ui.lastReply;
    if (result == ReadResult::OtherModel) {
        const NamedCode* code = nullptr;
        // With --model only that model is allowed, so a printer of any other model is refused here
        // and nothing is written.
        const ModelProfile* named = modelNamedBy(answer, options.model, &code);
        if (named == nullptr) {
            JobResult failed;
            failed.status = kRefused;
            failed.summary = "wrong model";
            failed.reason = options.model
                                ? "the printer answers model " + shown(modelAnswerOf(answer)) +
                                      ", not a " + options.model->modelsServed +
                                      "; nothing was written"
                                : "the printer answers model " + shown(modelAnswerOf(answer)) +
                                      ", which no program serves; nothing was written";
            return failedStartUp(std::move(start), failed, say);
        }
        auto other = std::make_unique<PrinterSession>(*named, code->modelCode, target,
                                                      start.spooler.get(), options);
        other->takeStartUpAnswer(answer);
        session = std::move(other);
    }
    JobResult failed;
    // Judged with the final session's profile, the named model's when it changed.
    if (incomplete(*session, ReadRequest::StartUp, *session->state.profile, failed)) {
        return failedStartUp(std::move(start), failed, say);
    }
    start.session = std::move(session);
    return start;
}

JobResult readDone(PrinterSession& session) {
    JobResult result;
    result.read = session.values();
    // The model answer comes from the start-up reply, which is still the session's last reply
    // here.
    result.read.modelAnswer = modelAnswerOf(session.ui.lastReply);
    result.summary = "ok";
    return result;
}

JobResult failedWith(JobResult failed, const LineSink& say) {
    say(failed.reason);
    return failed;
}

// After the start-up read: one write conversation.
JobResult writeAfterRead(const Target& target, const JobOptions& options, WriteRequest request,
                         const LineSink& say) {
    StartUp start = startUp(target, options, say);
    if (!start.session) return start.failed;
    // The read taken before writing is what the caller gets back on success.
    JobResult result = readDone(*start.session);
    start.session->beginConversation();
    if (!writeSettings(request, start.session->context)) {
        return failedWith(start.session->failure("not done"), say);
    }
    return result;
}

}  // namespace

JobResult readPrinter(const Target& target, const JobOptions& options, const LineSink& say) {
    StartUp start = startUp(target, options, say);
    if (!start.session) return start.failed;
    return readDone(*start.session);
}

namespace {

// The items the transfer stream sends for `wanted` whose value `have` does
// not hold.
std::vector<ItemChange> changesFor(const SettingCatalogue& catalogue, const SettingValues& wanted,
                                   const SettingValues& have, const RuleContext& rules) {
    std::vector<ItemChange> changes;
    // Items whose wanted value is never sent are skipped, as are equal texts; an item the printer
    // reports without text is shown as "-".
    for (const SettingItem* item : catalogue.wireItems()) {
        const OptionText* want = sentText(catalogue, *item, wanted, rules);
        if (want == nullptr) continue;  // never sent
        const OptionText* got = catalogue.optionText(item->valueIndex, have, rules.panel);
        if (got != nullptr && *got == *want) continue;
        changes.push_back({std::string(pageName(item->page)) + "." + item->name, trimRight(*want),
                           got ? trimRight(*got) : std::string("-")});
    }
    return changes;
}

std::string countOf(std::size_t count, const char* what) {
    // "1 item" but "3 items".
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

bool saveBackup(const std::string& folder, const Target& target, const ValueSet& read,
                std::string& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // A spooler printer is named by its spooler name; a host gets its port added unless that port
    // is 9100, so host "my printer" on port 9101 gives "my_printer-9101".
    std::string name = target.spoolerName.empty() ? target.host : target.spoolerName;
    if (target.spoolerName.empty() && target.port != 9100)
        name += "-" + std::to_string(target.port);
    // Anything but letters, digits, '.' and '-' becomes '_', so the name is a single plain file
    // name.
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!plain) c = '_';
    }
    path =
        folder + "/" + name + "-" + stamp + "." + settingFileExtension(*read.profile, read.panel);
    return writeSettingFile(path, *read.profile, read.panel, read.values, error);
}

JobResult applyToPrinter(const Target& target, const JobOptions& options, const ValueSet& file,
                         const ApplyOptions& apply, const LineSink& say) {
    JobOptions forFile = options;
    // Forcing the file's model makes a printer of any other model a "wrong model" refusal before
    // anything is written.
    forFile.model = file.profile;
    StartUp start = startUp(target, forFile, say);
    if (!start.session) return start.failed;
    PrinterSession& session = *start.session;
    // A different panel is only noted; the write goes ahead.
    if (session.panel != file.panel) {
        say(std::string("note: the file is for the ") +
            (file.panel == PanelType::Lcd ? "LCD" : "LED") + " panel, the printer has the " +
            (session.panel == PanelType::Lcd ? "LCD" : "LED") + " panel");
    }
    const JobResult before = readDone(session);
    const SettingValues sent = file.values;
    const RuleContext rules{session.panel, session.state.firmwareLevel,
                            session.state.printer.modelCode};
    const SettingCatalogue& catalogue = *file.profile->catalogue;
    JobResult result;
    result.read = before.read;
    result.items = changesFor(catalogue, sent, before.read.values, rules);
    if (result.items.empty()) {
        result.summary = "unchanged";
        return result;
    }
    // A check writes nothing; it lists each change and ends with kDiffers.
    if (apply.check) {
        result.status = kDiffers;
        result.summary = "would change " + countOf(result.items.size(), "item");
        for (const ItemChange& change : result.items) {
            say("would change: " + change.item + " " + change.printer + " -> " + change.wanted);
        }
        return result;
    }
    // The backup is saved before writing, and when it fails, nothing is written and the status is
    // usage.
    if (!apply.backupDir.empty()) {
        std::string error;
        if (!saveBackup(apply.backupDir, target, before.read, result.backup, error)) {
            JobResult failed;
            failed.status = kUsage;
            failed.summary = "no backup";
            failed.reason = "not written: the backup cannot be saved: " + error;
            return failedWith(failed, say);
        }
    }
    // The whole file is sent, not only the changed items.
    session.state.settingValues = file.values;
    session.beginConversation();
    if (!writeSettings(WriteRequest::Transferring, session.context)) {
        return failedWith(session.failure("not written"), say);
    }
    result.summary = "written";
    result.items.clear();
    if (!apply.verify) return result;

    JobResult failed;
    session.beginConversation();
    // Verifying is a fresh read, judged with the file's profile; any failure keeps the backup path
    // in the result.
    if (readSettings(ReadRequest::Reading, session.context) != ReadResult::Done) {
        failed = session.failure("written, not verified");
    } else if (incomplete(session, ReadRequest::Reading, *file.profile, failed)) {
        failed.reason = "written, not verified: " + failed.reason;
    } else {
        // kOk marks a verified read; both failure branches have already set another status.
        failed.status = kOk;
    }
    if (failed.status != kOk) {
        failed.summary = "written, not verified (" + failed.summary + ")";
        failed.backup = result.backup;
        return failedWith(failed, say);
    }
    result.read = session.values();
    // Whatever still differs after writing is what the printer did not take, and it is reported as
    // refused with kDiffers.
    result.items = changesFor(catalogue, sent, result.read.values, rules);
    for (const ItemChange& change : result.items) {
        say("not taken: " + change.item + " sent " + change.wanted + ", printer has " +
            change.printer);
    }
    if (!result.items.empty()) {
        result.status = kDiffers;
        result.summary = "refused " + countOf(result.items.size(), "item");
    } else {
        result.summary = "verified";
    }
    return result;
}

JobResult defaultPrinter(const Target& target, const JobOptions& options, const LineSink& say) {
    JobResult result = writeAfterRead(target, options, WriteRequest::Defaulting, say);
    // The summary is replaced only on success, so a failure keeps its own.
    if (result.status == kOk) result.summary = "defaulted";
    return result;
}

JobResult printList(const Target& target, const JobOptions& options, const LineSink& say) {
    JobResult result = writeAfterRead(target, options, WriteRequest::ListPrinting, say);
    if (result.status == kOk) result.summary = "list printed";
    return result;
}

FleetReport runFleet(const std::vector<Target>& targets, int jobs, const Job& job,
                     const LineSink& out, const std::function<void(int, int)>& progress,
                     const WorkerStarter& startWorker) {
    FleetReport report;
    const int total = static_cast<int>(targets.size());
    report.results.resize(targets.size());
    report.seconds.resize(targets.size());
    // Every result starts as "not started", so printers skipped after a stop request are still
    // reported.
    for (JobResult& result : report.results) {
        result.status = kUnreachable;
        result.summary = "not started";
        result.reason = "stopped before this printer was started";
    }
    std::mutex lock;
    std::atomic<int> next{0};
    int done = 0;
    auto worker = [&]() {
        for (;;) {
            // A stop is honoured between printers; a job already started runs to its end.
            if (stopRequested()) return;
            // fetch_add hands each index to exactly one worker.
            const int index = next.fetch_add(1);
            if (index >= total) return;
            const Target& target = targets[static_cast<std::size_t>(index)];
            // Lines are said under the lock, so lines from different printers never interleave;
            // each is prefixed with its target's text.
            const LineSink say = [&](const std::string& line) {
                std::lock_guard<std::mutex> hold(lock);
                out(target.text + ": " + line);
            };
            const auto start = std::chrono::steady_clock::now();
            // The job itself runs outside the lock, so printers are served side by side.
            JobResult result = job(target, say);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // Results, timing and the done count are updated under the lock, so progress sees a
            // strictly increasing count.
            std::lock_guard<std::mutex> hold(lock);
            report.results[static_cast<std::size_t>(index)] = std::move(result);
            report.seconds[static_cast<std::size_t>(index)] = took.count();
            ++done;
            if (progress) progress(done, total);
        }
    };
    // At least one worker and never more than there are targets: 8 jobs over 3 targets give 3
    // workers.
    const int count = std::max(1, std::min(jobs, total));
    // Without a given starter, side_by_side::run is tried first; when it runs the workers, the
    // report is complete.
    if (!startWorker && side_by_side::run(count, worker)) return report;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        try {
            threads.push_back(startWorker ? startWorker(worker) : std::thread(worker));
        } catch (const std::system_error&) {
            // Failing to start a thread only stops starting more; the started workers share all
            // the targets between them.
            break;  // the workers there are do the rest
        }
    }
    // When no thread could be started, the calling thread does all the work itself.
    if (threads.empty()) worker();
    for (std::thread& thread : threads) thread.join();
    return report;
}

}  // namespace cli
}  // namespace panset
