#include "cli/printer_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "cli/spooler_target.h"
#include "link/lan_link.h"
#include "session/icons.h"
#include "session/program_state.h"

namespace panset {
namespace cli {

namespace {

class SteadyClock : public Clock {
  public:
    void sleep(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::int64_t nowMilliseconds() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// The conversations' front end on a console: messages become lines about
// the printer; nothing waits for an answer.
class ConsoleUi : public ConversationUi {
  public:
    explicit ConsoleUi(const LineSink& say) : say_(say) {}
    void showMessage(const std::string& text, int icon, int itemErrorCode) override {
        std::string line = text;
        for (char& c : line) {
            if (c == '\n') c = ' ';
        }
        messages.push_back(line);
        if (icon == IDI_PRINTER_INFORMATION && itemErrorCode != 0)
            say_("printer value refused: " + line);
    }
    bool confirm(const std::string&) override { return true; }
    QuitAnswer askQuit(const std::string&) override { return QuitAnswer::No; }
    void showBusyNotice(const std::string&) override {}
    void destroyBusyNotice() override {}
    void setBusyCursor(bool) override {}
    void refreshPage() override {}
    void collectPage() override {}
    void printFinished() override {}
    void trace(const Bytes& reply) override { lastReply = reply; }

    std::vector<std::string> messages;
    Bytes lastReply;

  private:
    LineSink say_;
};

// One printer's conversations with one model: its own state, link and clock.
class PrinterSession : public LinkProvider {
  public:
    PrinterSession(const ModelProfile& profile, int modelCode, const Target& target,
                   const SpoolerPrinter* spooler, const JobOptions& options, const LineSink& say)
        : ui(say),
          library(target.port, options.bounds),
          lanLink(profile, state.printer, library, clock, ui),
          context{state, panel, *this, clock, ui},
          spooler_(spooler) {
        initProgramState(state, profile);
        if (spooler != nullptr) {
            // Its port decides: the mailbox, or the address in the port name.
            state.printer = spooler->printer;
        } else {
            state.printer.portState = PortState::NetworkPort;
            state.printer.printerName = target.text;
            state.printer.portName = profile.lan.addressRule == LanAddressRule::AfterUnderscore
                                         ? "LAN_" + target.host
                                         : target.host;
        }
        state.printer.modelCode = modelCode;
    }
    bool openMailbox() override {
        if (spooler_ == nullptr || state.printer.portState != PortState::Ready || mailbox_)
            return true;
        mailbox_ = openMailboxConnection(*state.profile, *spooler_, clock);
        if (!mailbox_) ui.messages.push_back("the port monitor's mailbox cannot be opened");
        return mailbox_ != nullptr;
    }
    PrinterLink& link(ConnectionKind kind) override {
        if (kind == ConnectionKind::Local && mailbox_) return mailbox_->link();
        return lanLink;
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
    std::string failure() const { return ui.messages.empty() ? "" : ui.messages.back(); }

    ProgramState state;
    PanelType panel = PanelType::Led;
    SteadyClock clock;
    ConsoleUi ui;
    SocketLanLibrary library;
    LanLink lanLink;
    ConversationContext context;

  private:
    const SpoolerPrinter* spooler_;
    std::unique_ptr<MailboxConnection> mailbox_;
};

// The 8-character model answer in a start-up answer, or empty.
std::string modelAnswerOf(const Bytes& reply) {
    const std::size_t at = findMarker(reply, 0, kModelMarker);
    if (at + kCellStride + kCellLength > reply.size()) return {};
    return std::string(reply.begin() + static_cast<std::ptrdiff_t>(at + kCellStride),
                       reply.begin() + static_cast<std::ptrdiff_t>(at + kCellStride + kCellLength));
}

const NamedCode* answerOf(const ModelProfile& profile, const std::string& answer) {
    for (const NamedCode& code : profile.modelAnswers) {
        if (code.name == answer) return &code;
    }
    return nullptr;
}

std::string shown(const std::string& answer) {
    std::string text = answer;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    }
    return "\"" + text + "\"";
}

struct StartUp {
    std::unique_ptr<SpoolerPrinter> spooler;  // printer:NAME; outlives the session
    std::unique_ptr<PrinterSession> session;
    JobResult failed;  // when session is null
};

// The start-up read with the model of --model, or first with any model and
// then, when the printer answers another one, with the model it names.
StartUp startUp(const Target& target, const JobOptions& options, const LineSink& say) {
    StartUp start;
    const ModelProfile* profile = options.model ? options.model : allProfiles().front();
    int modelCode = profile->defaultModelCode;
    if (!target.spoolerName.empty()) {
        // The spooler's checks come before anything is sent; its driver
        // names the model to try first.
        start.spooler = std::make_unique<SpoolerPrinter>();
        std::string error;
        int status = kUnreachable;
        if (!findSpoolerPrinter(target.spoolerName, options.model, *start.spooler, error, status)) {
            start.failed.status = status;
            start.failed.summary = status == kUsage ? "not found" : "not ready";
            say("not used: " + error);
            return start;
        }
        if (options.model == nullptr && start.spooler->driverModel != nullptr) {
            profile = start.spooler->driverModel;
        }
        const int driverCode = modelCodeForDriver(*profile, start.spooler->printer.driverName);
        if (driverCode != kModelCodeUndecided) modelCode = driverCode;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto session = std::make_unique<PrinterSession>(*profile, modelCode, target,
                                                        start.spooler.get(), options, say);
        const ReadResult result = readSettings(ReadRequest::StartUp, session->context);
        if (result == ReadResult::Done) {
            start.session = std::move(session);
            return start;
        }
        if (result == ReadResult::Failed) {
            start.failed.status = kUnreachable;
            start.failed.summary = "unreachable";
            say("not reached: " + session->failure());
            return start;
        }
        const std::string answer = modelAnswerOf(session->ui.lastReply);
        const ModelProfile* next = nullptr;
        const NamedCode* code = nullptr;
        for (const ModelProfile* candidate : allProfiles()) {
            if (options.model != nullptr && candidate != options.model) continue;
            if ((code = answerOf(*candidate, answer)) != nullptr) {
                next = candidate;
                break;
            }
        }
        if (next == nullptr) {
            start.failed.status = kUsage;
            start.failed.summary = "wrong model";
            say(options.model ? "the printer answers model " + shown(answer) + ", not a " +
                                    options.model->modelsServed + "; nothing was written"
                              : "the printer answers model " + shown(answer) +
                                    ", which no program serves; nothing was written");
            return start;
        }
        profile = next;
        modelCode = code->modelCode;
    }
    start.failed.status = kUnreachable;
    start.failed.summary = "unreachable";
    say("not reached: the model answer keeps changing");
    return start;
}

JobResult readDone(PrinterSession& session) {
    JobResult result;
    result.read = session.values();
    result.read.modelAnswer = modelAnswerOf(session.ui.lastReply);
    result.summary = "ok";
    return result;
}

// After the start-up read: one write conversation.
JobResult writeAfterRead(const Target& target, const JobOptions& options, WriteRequest request,
                         const LineSink& say) {
    StartUp start = startUp(target, options, say);
    if (!start.session) return start.failed;
    JobResult result = readDone(*start.session);
    if (!writeSettings(request, start.session->context)) {
        result.status = kUnreachable;
        result.summary = "failed";
        say("not done: " + start.session->failure());
    }
    return result;
}

}  // namespace

JobResult readPrinter(const Target& target, const JobOptions& options, const LineSink& say) {
    StartUp start = startUp(target, options, say);
    if (!start.session) return start.failed;
    return readDone(*start.session);
}

JobResult applyToPrinter(const Target& target, const JobOptions& options, const ValueSet& file,
                         bool verify, const LineSink& say) {
    JobOptions forFile = options;
    forFile.model = file.profile;
    StartUp start = startUp(target, forFile, say);
    if (!start.session) return start.failed;
    PrinterSession& session = *start.session;
    if (session.panel != file.panel) {
        say(std::string("note: the file is for the ") +
            (file.panel == PanelType::Lcd ? "LCD" : "LED") + " panel, the printer has the " +
            (session.panel == PanelType::Lcd ? "LCD" : "LED") + " panel");
    }
    session.state.settingValues = file.values;
    const SettingValues sent = file.values;
    const RuleContext rules{session.panel, session.state.firmwareLevel,
                            session.state.printer.modelCode};
    if (!writeSettings(WriteRequest::Transferring, session.context)) {
        JobResult failed;
        failed.status = kUnreachable;
        failed.summary = "failed";
        say("not written: " + session.failure());
        return failed;
    }
    JobResult result;
    result.summary = "written";
    if (!verify) return result;

    if (readSettings(ReadRequest::Reading, session.context) != ReadResult::Done) {
        result.status = kUnreachable;
        result.summary = "written, not verified";
        say("not verified: " + session.failure());
        return result;
    }
    result.read = session.values();
    const SettingCatalogue& catalogue = *file.profile->catalogue;
    int missed = 0;
    for (const SettingItem* item : catalogue.wireItems()) {
        if (!holds(item->sentWhen, catalogue, *item, sent, rules)) continue;
        const OptionText* wanted = catalogue.optionText(item->valueIndex, sent, session.panel);
        if (wanted == nullptr) continue;  // never sent
        const OptionText* got =
            catalogue.optionText(item->valueIndex, result.read.values, session.panel);
        if (got != nullptr && *got == *wanted) continue;
        ++missed;
        std::string want = *wanted;
        std::string have = got ? *got : std::string("-");
        while (!want.empty() && want.back() == ' ') want.pop_back();
        while (!have.empty() && have.back() == ' ') have.pop_back();
        say("not taken: " + std::string(pageName(item->page)) + "." + item->name + " sent " + want +
            ", printer has " + have);
    }
    if (missed > 0) {
        result.status = kDiffers;
        result.summary = "refused " + std::to_string(missed) + (missed == 1 ? " item" : " items");
    } else {
        result.summary = "verified";
    }
    return result;
}

JobResult defaultPrinter(const Target& target, const JobOptions& options, const LineSink& say) {
    JobResult result = writeAfterRead(target, options, WriteRequest::Defaulting, say);
    if (result.status == kOk) result.summary = "defaulted";
    return result;
}

JobResult printList(const Target& target, const JobOptions& options, const LineSink& say) {
    JobResult result = writeAfterRead(target, options, WriteRequest::ListPrinting, say);
    if (result.status == kOk) result.summary = "list printed";
    return result;
}

FleetReport runFleet(const std::vector<Target>& targets, int jobs, const Job& job,
                     const LineSink& out, const std::function<void(int, int)>& progress) {
    FleetReport report;
    const int total = static_cast<int>(targets.size());
    report.results.resize(targets.size());
    report.seconds.resize(targets.size());
    std::mutex lock;
    std::atomic<int> next{0};
    int done = 0;
    auto worker = [&]() {
        for (;;) {
            const int index = next.fetch_add(1);
            if (index >= total) return;
            const Target& target = targets[static_cast<std::size_t>(index)];
            const LineSink say = [&](const std::string& line) {
                std::lock_guard<std::mutex> hold(lock);
                out(target.text + ": " + line);
            };
            const auto start = std::chrono::steady_clock::now();
            JobResult result = job(target, say);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            std::lock_guard<std::mutex> hold(lock);
            report.results[static_cast<std::size_t>(index)] = std::move(result);
            report.seconds[static_cast<std::size_t>(index)] = took.count();
            ++done;
            if (progress) progress(done, total);
        }
    };
    const int count = std::max(1, std::min(jobs, total));
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) threads.emplace_back(worker);
    for (std::thread& thread : threads) thread.join();
    return report;
}

}  // namespace cli
}  // namespace panset
