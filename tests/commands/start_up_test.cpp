// The start-up: the printer selection, the start-up read and the choice
// after a failed read, against the printer simulator behind the real
// mailbox transport, with scripted dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "commands/start_up.h"
#include "tests/files/support/memory_host.h"
#include "tests/link/support/conversation_fixture.h"

namespace panset {
namespace {

using testing_support::ConversationBench;

// Stands in for the command services: the printer always reports Ready, so the start-up goes
// straight on to selection, and every file read goes to the in-memory host, where each case puts
// its working files by path.
class FakeServices : public CommandServices {
  public:
    Readiness checkPrinterReady() override { return Readiness::Ready; }
    SettingFileHost& files() override { return host; }
    MemoryHost host;
};

// One showing of the selection dialog: how it ends, the model code of the
// printer chosen (0: the bench's printer of the model) and whether that
// printer answers.
struct Selection {
    SelectionEnd end;
    // selectPrinter writes this code into the simulated printer only when the showing ends Chosen;
    // 0 is replaced by the first entry of the bench profile's modelAnswers.
    int modelCode = 0;
    // Applied to the simulator's noAnswer on every showing, whatever the end, so a silent printer
    // stays silent until a later showing says otherwise.
    bool answers = true;
};

// The dialogs, answered from scripts; what they were asked is recorded.
class ScriptedDialogs : public StartUpDialogs {
  public:
    // The bench is held by reference, so it must outlive the dialogs; each case builds both inside
    // one loop pass.
    explicit ScriptedDialogs(ConversationBench& bench) : bench_(bench) {}

    // Each showing records "select" and takes the next scripted Selection. An empty script ends as
    // Cancelled, so a start-up that keeps showing the list always stops. A case that expects one
    // more "select" than it scripted ends this way.
    SelectionEnd selectPrinter() override {
        events.push_back("select");
        if (selections.empty()) return SelectionEnd::Cancelled;
        const Selection s = selections.front();
        selections.pop_front();
        // Only a chosen printer changes the model the simulator reports; Cancelled, NoModelPrinter
        // and NotShown leave the bench printer as it was.
        if (s.end == SelectionEnd::Chosen) {
            const ModelProfile& profile = bench_.profile;
            bench_.state.printer.modelCode =
                s.modelCode != 0 ? s.modelCode : profile.modelAnswers[0].modelCode;
        }
        bench_.printer.options().noAnswer = !s.answers;
        return s.end;
    }
    void beforeRead() override { events.push_back("read"); }
    void afterRead(PanelType panel) override { panels.push_back(panel); }
    // The question is recorded as "ask:" followed by its text, the same form as kAsk. When the
    // script runs out the answer is Abort, which ends the start-up.
    FailedReadAnswer askAfterFailedRead(const char* question) override {
        events.push_back(std::string("ask:") + question);
        if (answers.empty()) return FailedReadAnswer::Abort;
        const FailedReadAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // A nullopt entry stands for a cancelled question and is still taken off the front, so the
    // next question sees the following entry. With {nullopt, Lcd} the first call returns false and
    // the second returns true with Lcd. An empty script also returns false.
    bool askPanelType(PanelType& chosen) override {
        events.push_back("panel?");
        if (panelAnswers.empty() || !panelAnswers.front()) {
            if (!panelAnswers.empty()) panelAnswers.pop_front();
            return false;
        }
        chosen = *panelAnswers.front();
        panelAnswers.pop_front();
        return true;
    }

    // Scripts, consumed front first by the dialog methods above; the test fills them from each
    // case before the run.
    std::deque<Selection> selections;
    std::deque<FailedReadAnswer> answers;
    std::deque<std::optional<PanelType>> panelAnswers;  // nullopt: cancelled
    // Every dialog call in the order it happened; the cases compare the whole sequence.
    std::vector<std::string> events;
    // One entry per afterRead call; the test expects exactly one for each "read" event.
    std::vector<PanelType> panels;

  private:
    ConversationBench& bench_;
};

// Where the values are at the end.
enum class Values { Unchanged, Printer, WorkingLed, WorkingLcd };

// The event the start-up question leaves in ScriptedDialogs::events, so the cases can list it next
// to "select" and "read".
const std::string kAsk = std::string("ask:") + kStartUpReadFailedText;

// Each case sets up a fresh bench and a scripted answer for every dialog, runs the start-up once,
// then checks the outcome, the dialog sequence, the messages shown and where the setting values
// came from.
TEST(StartUp, SelectionReadAndTheChoiceAfterAFailedRead) {
    struct Case {
        const char* what;
        // A function, so that each pass builds its bench from the profile it returns.
        const ModelProfile& (*profile)();
        SimulatorOptions printer;
        std::vector<Selection> selections;
        std::vector<FailedReadAnswer> answers;
        std::vector<std::optional<PanelType>> panelAnswers;
        StartUpOutcome outcome;
        std::vector<std::string> events;
        std::vector<std::string> messages;
        Values values;
    };
    // A printer that reports a model other than the one chosen; the read then shows
    // kOtherModelConnectedText and the list shows again.
    SimulatorOptions otherModel;
    otherModel.wrongModel = true;
    // Chosen with model code 0: the bench's own model, and the printer answers.
    const Selection chosen{SelectionEnd::Chosen};
    // The same printer but silent, so the read fails and the Abort / Retry / Ignore question
    // follows.
    const Selection silent{SelectionEnd::Chosen, 0, false};
    const Case cases[] = {
        {"a printer of the model is chosen and read",
         profilePanseta2,
         {},
         {chosen},
         {},
         {},
         StartUpOutcome::PrinterRead,
         {"select", "read"},
         {},
         Values::Printer},
        {"cancelled",
         profilePanseta2,
         {},
         {{SelectionEnd::Cancelled}},
         {},
         {},
         StartUpOutcome::End,
         {"select"},
         {},
         Values::Unchanged},
        {"no printer of the model is installed",
         profilePanseta2,
         {},
         {{SelectionEnd::NoModelPrinter}},
         {},
         {},
         StartUpOutcome::End,
         {"select"},
         {kTextNoModelPrinter},
         Values::Unchanged},
        {"a dialog that cannot be shown goes on to the read",
         profilePanset,
         {},
         {{SelectionEnd::NotShown}},
         {},
         {},
         StartUpOutcome::PrinterRead,
         {"select", "read"},
         {},
         Values::Printer},
        {"a printer of another driver is refused and the list shows again",
         profilePansetb1,
         {},
         {{SelectionEnd::Chosen, kModelCodeOther}, chosen},
         {},
         {},
         StartUpOutcome::PrinterRead,
         {"select", "select", "read"},
         {kTextOtherModel},
         Values::Printer},
        {"another model answers: the list shows again",
         profilePanseta2,
         otherModel,
         {chosen, {SelectionEnd::Cancelled}},
         {},
         {},
         StartUpOutcome::End,
         {"select", "read", "select"},
         {kOtherModelConnectedText},
         Values::Unchanged},
        {"a silent printer, Retry, and the next one answers",
         profilePanseta2,
         {},
         {silent, chosen},
         {FailedReadAnswer::Retry},
         {},
         StartUpOutcome::PrinterRead,
         {"select", "read", kAsk, "select", "read"},
         {kReadFailure},
         Values::Printer},
        {"a silent printer, Abort",
         profilePanset,
         {},
         {silent},
         {FailedReadAnswer::Abort},
         {},
         StartUpOutcome::End,
         {"select", "read", kAsk},
         {kReadFailure},
         Values::Unchanged},
        {"a silent printer, Ignore: the working settings without a question",
         profilePanseta2,
         {},
         {silent},
         {FailedReadAnswer::Ignore},
         {},
         StartUpOutcome::WorkingSettings,
         {"select", "read", kAsk},
         {kReadFailure},
         Values::WorkingLed},
        // Cancelling the panel-type question asks Abort / Retry / Ignore again.
        {"a silent printer, Ignore, the panel type asked",
         profilePansetb2,
         {},
         {silent},
         {FailedReadAnswer::Ignore, FailedReadAnswer::Ignore},
         {std::nullopt, PanelType::Lcd},
         StartUpOutcome::WorkingSettings,
         {"select", "read", kAsk, "panel?", kAsk, "panel?"},
         {kReadFailure},
         Values::WorkingLcd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModelProfile& profile = c.profile();
        ConversationBench bench(profile, c.printer);
        // The same folder the working file paths below are built from, so the start-up finds them.
        bench.state.dataFolder = "C:\\data";
        // Every value starts as the same fill byte. A case that must leave the values alone can
        // then be checked against this copy.
        const SettingValues before(bench.state.settingValues.size(), 0x55);
        bench.state.settingValues = before;
        // Byte 0 of the printer's image is 1. The LED file starts with 2, the LCD file with 0 and
        // the old values with the fill byte, so the first byte alone shows where the values came
        // from.
        bench.printer.nvram()[0] = 1;
        // Working files of both panel types, told apart by their first byte.
        FakeServices services;
        SettingValues led = profile.catalogue->defaults();
        SettingValues lcd = led;
        led[0] = 2;
        lcd[0] = 0;
        services.host.files[workingSettingsPath("C:\\data", profile, PanelType::Led)] = led;
        services.host.files[workingSettingsPath("C:\\data", profile, PanelType::Lcd)] = lcd;
        // Joins the bench's conversation context with the fake services; runStartUp receives both
        // through this one object.
        CommandContext context{bench.context, services};
        ScriptedDialogs dialogs(bench);
        dialogs.selections.assign(c.selections.begin(), c.selections.end());
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        dialogs.panelAnswers.assign(c.panelAnswers.begin(), c.panelAnswers.end());

        EXPECT_EQ(runStartUp(context, dialogs), c.outcome);
        EXPECT_EQ(dialogs.events, c.events);
        std::vector<std::string> messages;
        // Only the texts are compared here; the icon is checked in the port-state test below.
        for (const auto& m : bench.ui.messages) messages.push_back(m.text);
        EXPECT_EQ(messages, c.messages);
        // Every read hands its panel type on to the front end.
        EXPECT_EQ(dialogs.panels.size(),
                  static_cast<std::size_t>(std::count(c.events.begin(), c.events.end(), "read")));
        switch (c.values) {
            case Values::Unchanged:
                EXPECT_EQ(bench.state.settingValues, before);
                break;
            case Values::Printer:
                EXPECT_EQ(bench.state.settingValues, bench.printer.nvram());
                break;
            case Values::WorkingLed:
                EXPECT_EQ(bench.state.settingValues, led);
                // The Ignore path also sets the bench's panel type. The values must come from that
                // panel's working file, which is why the LED and LCD files are made to differ.
                EXPECT_EQ(bench.panel, PanelType::Led);
                break;
            case Values::WorkingLcd:
                EXPECT_EQ(bench.state.settingValues, lcd);
                EXPECT_EQ(bench.panel, PanelType::Lcd);
                break;
        }
    }
}

// The selection's message comes before the list shows again, with its icon.
TEST(StartUp, RefusedPortsShowTheirMessageAndSelectAgain) {
    // The port starts Paused. Choosing a printer shows the port-state message and the list again,
    // and the second showing cancels.
    ConversationBench bench(profilePanseta2(), {}, PortState::Paused);
    FakeServices services;
    CommandContext context{bench.context, services};
    ScriptedDialogs dialogs(bench);
    dialogs.selections = {{SelectionEnd::Chosen}, {SelectionEnd::Cancelled}};
    EXPECT_EQ(runStartUp(context, dialogs), StartUpOutcome::End);
    EXPECT_EQ(dialogs.events, (std::vector<std::string>{"select", "select"}));
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text, portStateMessage(PortState::Paused).text);
    EXPECT_EQ(bench.ui.messages[0].icon, portStateMessage(PortState::Paused).icon);
    // No command was sent: the paused port stopped the start-up before any read.
    EXPECT_TRUE(bench.printer.sends.empty());
}

}  // namespace
}  // namespace panset
