// The commands of the main window: the readiness check, the question, the
// conversations with their pauses, and the messages, against the printer
// simulator behind the real mailbox transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "tests/files/support/memory_host.h"
#include "tests/link/support/conversation_fixture.h"

namespace panset {
namespace {

using testing_support::ConversationBench;

// Counts readiness checks and answers with a readiness the test chooses; file access goes to an
// in-memory host.
class FakeServices : public CommandServices {
  public:
    Readiness checkPrinterReady() override {
        ++checks;
        return readiness;
    }
    SettingFileHost& files() override { return host; }

    Readiness readiness = Readiness::Ready;
    int checks = 0;
    MemoryHost host;
};

// A bench with its command context.
struct CommandBench {
    explicit CommandBench(const ModelProfile& profile, SimulatorOptions options = {})
        : bench(profile, std::move(options)) {
        // The data folder matches the paths the tests expect, such as the Quit test's working file
        // under C:\data.
        bench.state.dataFolder = "C:\\data";
    }
    CommandOutcome run(Command command) { return runCommand(command, context); }

    ConversationBench bench;
    FakeServices services;
    // Members start in the order they are declared, so bench and services exist before the context
    // refers to them.
    CommandContext context{bench.context, services};
};

// Matches a substring within a single send only; a token split over two sends is not found.
bool sent(const ConversationBench& bench, const std::string& token) {
    return std::any_of(
        bench.printer.sends.begin(), bench.printer.sends.end(),
        [&](const std::string& send) { return send.find(token) != std::string::npos; });
}

std::vector<std::string> messageTexts(const ConversationBench& bench) {
    std::vector<std::string> texts;
    for (const auto& message : bench.ui.messages) texts.push_back(message.text);
    return texts;
}

TEST(Commands, EachPrinterCommandAsksItsQuestionAndRunsItsConversations) {
    struct Case {
        Command command;
        const char* question;
        const char* token;        // a token the printer must have received
        std::vector<int> pauses;  // the conversation's own pauses, in order
    };
    // Pauses are compared exactly and in order: Defaulting must show 5000, 2000, 2000 and 1200 and
    // nothing else.
    const Case cases[] = {
        {Command::Reading, kConfirmReadText, "?NVRAM", {2000, 1200}},
        {Command::Transferring, kConfirmTransferText, "SAVE   \rEXIT   \r", {2000}},
        // The write's 5000 ms, the settling pause, then the re-read.
        {Command::Defaulting, kConfirmDefaultText, "DEFAULT\r", {5000, 2000, 2000, 1200}},
        {Command::FactoryInitializing, kConfirmFactoryText, "INITIAL\r", {5000, 2000, 2000, 1200}},
        {Command::ListPrinting, kConfirmListPrintText, "LIST   \rEXIT   \r", {2000, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // A fresh bench for each case keeps checks, sends and pauses from carrying over.
        CommandBench b(profilePanseta2());
        EXPECT_EQ(b.run(c.command), CommandOutcome::Done);
        EXPECT_EQ(b.services.checks, 1);
        ASSERT_FALSE(b.bench.ui.events.empty());
        EXPECT_EQ(b.bench.ui.events.front(), std::string("confirm:") + c.question);
        EXPECT_TRUE(sent(b.bench, c.token));
        EXPECT_EQ(b.bench.clock.pauses, c.pauses);
        EXPECT_TRUE(b.bench.ui.messages.empty());
        EXPECT_FALSE(b.bench.state.factoryInitRequested);
    }
}

// profilePanset has no INITIAL, so a factory initialisation sends DEFAULT instead.
TEST(Commands, FactoryInitializingOfAModelWithoutInitialSendsDefault) {
    CommandBench b(profilePanset());
    EXPECT_EQ(b.run(Command::FactoryInitializing), CommandOutcome::Done);
    EXPECT_TRUE(sent(b.bench, "DEFAULT\r"));
    EXPECT_FALSE(sent(b.bench, "INITIAL\r"));
    EXPECT_FALSE(b.bench.state.factoryInitRequested);
}

TEST(Commands, ARefusedPrinterOrANoEndsBeforeAnyConversation) {
    CommandBench refused(profilePanseta2());
    // Any readiness but Ready ends the command before the question is asked.
    refused.services.readiness = Readiness::JobsWaiting;
    EXPECT_EQ(refused.run(Command::Transferring), CommandOutcome::Refused);
    EXPECT_TRUE(refused.bench.ui.events.empty());  // not even the question
    EXPECT_TRUE(refused.bench.printer.sends.empty());

    CommandBench cancelled(profilePanseta2());
    // The first confirmation is answered no, so the one event recorded is the question itself.
    cancelled.bench.ui.confirmAnswers = {false};
    EXPECT_EQ(cancelled.run(Command::Defaulting), CommandOutcome::Cancelled);
    EXPECT_EQ(cancelled.bench.ui.events.size(), 1u);
    EXPECT_TRUE(cancelled.bench.printer.sends.empty());
    EXPECT_TRUE(cancelled.bench.clock.pauses.empty());
}

TEST(Commands, APrinterThatDoesNotAnswerEndsWithTheNoResponseMessage) {
    SimulatorOptions silent;
    silent.noAnswer = true;
    CommandBench b(profilePanseta2(), silent);
    EXPECT_EQ(b.run(Command::Reading), CommandOutcome::Failed);
    ASSERT_FALSE(b.bench.ui.messages.empty());
    EXPECT_EQ(b.bench.ui.messages.back().text, kNoResponseText);
    EXPECT_EQ(b.bench.ui.messages.back().icon, IDI_PRINTER_ERROR);
}

TEST(Commands, DefaultingWhoseWriteIsLostReadsNothingAndMarksTheLostExchange) {
    SimulatorOptions lost;
    // With the write lost, no pause and no re-read follow, and only the no-response message is
    // shown.
    lost.loseAfterSends = 1;  // the start token arrives, DEFAULT does not
    CommandBench b(profilePanseta2(), lost);
    EXPECT_EQ(b.run(Command::Defaulting), CommandOutcome::Failed);
    EXPECT_FALSE(sent(b.bench, "?NVRAM"));
    EXPECT_TRUE(b.bench.clock.pauses.empty());  // neither the settling pause nor a read
    EXPECT_EQ(messageTexts(b.bench), std::vector<std::string>{kNoResponseText});
    EXPECT_TRUE(b.bench.state.lastExchangeFailed);
}

TEST(Commands, FileCommandsNeedNoPrinter) {
    CommandBench b(profilePanseta2());
    // This readiness would refuse a printer command, yet Saving runs and never checks it.
    b.services.readiness = Readiness::Deleted;
    // The host's save dialog returns this path.
    b.services.host.dialogAnswers = {"C:\\data\\mine.a2f"};
    EXPECT_EQ(b.run(Command::Saving), CommandOutcome::Done);
    EXPECT_EQ(b.services.checks, 0);
    ASSERT_EQ(b.services.host.files.count("C:\\data\\mine.a2f"), 1u);
    EXPECT_EQ(b.services.host.files["C:\\data\\mine.a2f"], b.bench.state.settingValues);
    EXPECT_TRUE(b.bench.printer.sends.empty());
}

TEST(Quit, TheAnswerDecidesWhatIsStoredAndWhetherTheWindowGoes) {
    struct Case {
        const char* what;
        QuitAnswer answer;
        bool lostExchange;
        bool workingFileReadOnly;
        QuitOutcome outcome;
        bool stored;
        std::vector<std::string> messages;
        std::vector<std::string> errors;
    };
    const std::string working = "C:\\data\\tr51ace.ini";
    const Case cases[] = {
        {"cancel", QuitAnswer::Cancel, true, false, QuitOutcome::Stay, false, {}, {}},
        {"no", QuitAnswer::No, false, false, QuitOutcome::Close, false, {}, {}},
        {"yes", QuitAnswer::Yes, false, false, QuitOutcome::Close, true, {}, {}},
        {"no after a lost exchange",
         QuitAnswer::No,
         true,
         false,
         QuitOutcome::Close,
         false,
         {kQuitNoResponseText},
         {}},
        {"yes after a lost exchange",
         QuitAnswer::Yes,
         true,
         false,
         QuitOutcome::Close,
         true,
         {kQuitNoResponseText},
         {}},
        // The values would be lost: the failure is shown and the window stays.
        {"yes, working file cannot be written",
         QuitAnswer::Yes,
         true,
         true,
         QuitOutcome::Stay,
         false,
         {},
         {kWorkingFileOpenFailedText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandBench b(profilePanseta2());
        b.bench.ui.quitAnswer = c.answer;
        b.bench.state.lastExchangeFailed = c.lostExchange;
        b.bench.state.settingValues = profilePanseta2().catalogue->defaults();
        // Values that differ from the defaults make stored prove that the current values were
        // written, not just any values.
        b.bench.state.settingValues[0] = 1;
        if (c.workingFileReadOnly) {
            // The pre-existing 137 zero bytes differ from the values, so a refused write leaves
            // stored false.
            b.services.host.files[working] = SettingValues(137, 0);
            b.services.host.readOnly.insert(working);
        }
        EXPECT_EQ(runQuit(b.context), c.outcome);
        EXPECT_EQ(b.bench.ui.events.front(), std::string("quit?:") + kConfirmQuitText);
        // Stored only when the working file exists and holds exactly the current values.
        const bool stored = b.services.host.files.count(working) == 1 &&
                            b.services.host.files[working] == b.bench.state.settingValues;
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(messageTexts(b.bench), c.messages);
        EXPECT_EQ(b.services.host.errors, c.errors);
        EXPECT_TRUE(b.bench.printer.sends.empty());
    }
}

TEST(StartUpRead, AsksForTheModelAndFindsAnotherModel) {
    CommandBench b(profilePanseta2());
    // The start-up read asks for the model; a simulator reporting another model gives OtherModel
    // and shows no message.
    EXPECT_EQ(runStartUpRead(b.bench.context), ReadResult::Done);
    EXPECT_TRUE(sent(b.bench, "?MODEL"));

    SimulatorOptions other;
    other.wrongModel = true;
    CommandBench wrong(profilePanseta2(), other);
    EXPECT_EQ(runStartUpRead(wrong.bench.context), ReadResult::OtherModel);
    EXPECT_TRUE(wrong.bench.ui.messages.empty());
}

}  // namespace
}  // namespace panset
