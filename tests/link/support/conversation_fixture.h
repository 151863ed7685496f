// Whole conversations against the printer simulator: a recording clock, a
// recording user interface, and links that reach the simulator through the
// real mailbox transport and the monitor's server, or through the LAN link
// and a library stand-in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/conversations.h"
#include "link/lan_link.h"
#include "link/mailbox_link.h"
#include "tools/simulator/mailbox_server.h"
#include "tools/simulator/printer_simulator.h"

namespace panset {
namespace testing_support {

class RecordingClock : public Clock {
  public:
    void sleep(int milliseconds) override {
        pauses.push_back(milliseconds);
        now += milliseconds;
    }
    std::int64_t nowMilliseconds() override { return now; }
    std::vector<int> pauses;
    std::int64_t now = 0;
};

// Events of the user interface in order, as short texts.
class RecordingUi : public ConversationUi {
  public:
    void showBusyNotice(const std::string& text) override { events.push_back("busy:" + text); }
    void destroyBusyNotice() override { events.push_back("unbusy"); }
    void setBusyCursor(bool wait) override { events.push_back(wait ? "wait" : "arrow"); }
    void showMessage(const std::string& text, int icon) override {
        messages.push_back({text, icon});
        events.push_back("message:" + std::to_string(icon));
    }
    // Questions are answered from the queues, OK and No when they are empty.
    bool confirm(const std::string& question) override {
        events.push_back("confirm:" + question);
        if (confirmAnswers.empty()) return true;
        const bool answer = confirmAnswers.front();
        confirmAnswers.erase(confirmAnswers.begin());
        return answer;
    }
    QuitAnswer askQuit(const std::string& question) override {
        events.push_back("quit?:" + question);
        return quitAnswer;
    }
    void refreshPage() override { events.push_back("refresh"); }
    void collectPage() override { events.push_back("collect"); }
    void printFinished() override { events.push_back("printFinished"); }
    void trace(const Bytes& reply) override { traces.push_back(reply); }

    struct Message {
        std::string text;
        int icon;
    };
    std::vector<bool> confirmAnswers;
    QuitAnswer quitAnswer = QuitAnswer::No;
    std::vector<std::string> events;
    std::vector<Message> messages;
    std::vector<Bytes> traces;
};

// The shared section with a quick monitor behind it: it looks at the record
// after every copy in and before every copy out.
class ServedView : public MailboxView {
  public:
    explicit ServedView(MailboxServer& server) : server_(server) {}
    bool copyIn(const MailboxRecord& record) override {
        shared = record;
        ++copiesIn;
        server_.serve(shared);
        return true;
    }
    bool copyOut(MailboxRecord& record) override {
        server_.serve(shared);
        record = shared;
        return true;
    }
    MailboxRecord shared;
    int copiesIn = 0;

  private:
    MailboxServer& server_;
};

// The LAN library stand-in: the simulator behind the library's calls.
class SimulatedLanLibrary : public LanLibrary {
  public:
    explicit SimulatedLanLibrary(PrinterSimulator& printer) : printer_(printer) {}
    bool load() override {
        calls.push_back("load");
        return loads;
    }
    bool startup() override {
        calls.push_back("startup");
        return true;
    }
    std::intptr_t openPort(const std::string& address) override {
        calls.push_back("open:" + address);
        return refuseOpen ? -1 : 7;
    }
    bool writePort(std::intptr_t, const std::uint8_t* bytes, std::size_t count) override {
        return printer_.hostSend(bytes, count);
    }
    bool readPort(std::intptr_t, std::uint8_t* buffer, std::size_t capacity,
                  std::size_t& received) override {
        Bytes answer;
        if (!printer_.hostReceive(answer)) return false;
        received = std::min(answer.size(), capacity);
        std::copy(answer.begin(), answer.begin() + received, buffer);
        return true;
    }
    void getError(std::intptr_t) override { calls.push_back("getError"); }
    bool closePort(std::intptr_t) override {
        calls.push_back("close");
        return closes;
    }
    bool cleanup() override {
        calls.push_back("cleanup");
        return true;
    }
    bool unload() override {
        calls.push_back("unload");
        return true;
    }
    std::vector<std::string> calls;
    bool loads = true;
    bool refuseOpen = false;
    bool closes = true;

  private:
    PrinterSimulator& printer_;
};

// A program state, a simulator and both links, for one build.
class ConversationBench : public LinkProvider {
  public:
    explicit ConversationBench(const ModelProfile& profile, SimulatorOptions options = {},
                               PortState port = PortState::Ready);

    bool openMailbox() override {
        ++mailboxOpens;
        return mailboxAvailable;
    }
    PrinterLink& link(ConnectionKind kind) override {
        if (kind == ConnectionKind::Lan) return lanLink;
        return mailboxLink;
    }

    // By the request codes of the wire, so that a test can also try a code
    // that is not a read or not a write.
    int read(int requestCode) {
        return static_cast<int>(readSettings(static_cast<ReadRequest>(requestCode), context));
    }
    int write(int requestCode) {
        return writeSettings(static_cast<WriteRequest>(requestCode), context) ? 1 : 0;
    }

    // Every send the simulator received, joined.
    std::vector<std::string> sends() const { return printer.sends; }

    const ModelProfile& profile;
    ProgramState state;
    PanelType panel = PanelType::Led;
    PrinterSimulator printer;
    MailboxServer server;
    ServedView view;
    RecordingClock mailboxClock;  // the transport's own polls
    RecordingClock clock;         // the conversation's pauses
    RecordingUi ui;
    MailboxTransport transport;
    int wakeUps = 0;
    MailboxLink mailboxLink;
    SimulatedLanLibrary library;
    LanLink lanLink;
    ConversationContext context;
    int mailboxOpens = 0;
    bool mailboxAvailable = true;
};

}  // namespace testing_support
}  // namespace panset
