/*
 * Checks the mailbox record's byte layout, then drives MailboxTransport against ScriptedView,
 * which plays the shared section: it keeps every record copied in and answers a pending request
 * after a set number of polls. RecordingClock logs each pause, so polling rhythm and the wait
 * bound are checked without real time passing. The last test hands records straight to
 * MailboxServer over a PrinterSimulator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/mailbox.h"
#include "settings/profile.h"
#include "tests/link/support/conversation_fixture.h"

namespace panset {
namespace {

using testing_support::RecordingClock;

// Command sits at offset 0, data from 4, length at 4100 and status from 4104, so the 4096 data
// bytes end where the length begins. replyLength caps the stored length at kMailboxDataSize:
// 0x0A0B0C0D reads as the full data size, 17 as 17.
TEST(MailboxRecordLayout, WordsAreLittleEndianAtTheirOffsets) {
    MailboxRecord record;
    record.setCommand(0x01020304);
    record.setLength(0x0A0B0C0D);
    record.setStatus(2);
    record.data()[0] = 'x';
    const std::uint8_t* raw = record.raw();
    EXPECT_EQ((std::vector<int>{raw[0], raw[1], raw[2], raw[3]}), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(raw[4], 'x');
    EXPECT_EQ((std::vector<int>{raw[4100], raw[4101], raw[4102], raw[4103]}),
              (std::vector<int>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(raw[4104], 2);
    EXPECT_EQ(sizeof(MailboxRecord), kMailboxSize);
    EXPECT_EQ(record.replyLength(), kMailboxDataSize);  // a length above 4096 is cut
    record.setLength(17);
    EXPECT_EQ(record.replyLength(), 17u);
}

// A shared view whose monitor answers each request after a number of polls
// with a scripted status (or never).
class ScriptedView : public MailboxView {
  public:
    // Each request replaces the shared record, is logged in written, and restarts the countdown to
    // the answer.
    bool copyIn(const MailboxRecord& record) override {
        shared = record;
        written.push_back(record);
        pollsLeft = pollsBeforeAnswer;
        return true;
    }
    // The post-decrement answers on poll n+1. With pollsBeforeAnswer 3, pollsLeft goes 3, 2, 1, 0
    // and the fourth poll sets the status. A non-zero status is left alone, and an answer of 0
    // keeps the request pending.
    bool copyOut(MailboxRecord& record) override {
        ++polls;
        if (shared.status() == 0 && answer != 0 && pollsLeft-- <= 0) {
            shared.setStatus(answer);
            shared.setLength(replyLength);
        }
        record = shared;
        return mutexAvailable;
    }
    MailboxRecord shared;
    std::vector<MailboxRecord> written;
    // Status written on answering; 0 means never answer.
    std::uint32_t answer = 2;
    std::uint32_t replyLength = 0;
    int pollsBeforeAnswer = 0;
    int pollsLeft = 0;
    int polls = 0;
    bool mutexAvailable = true;
};

struct OddStatusCase {
    const ModelProfile& (*profile)();
    int receiveResult;
    int sendResult;  // for an 8-byte send
};

// Status 1 gives 0 and status 2 gives 1 under every build, but status 3 follows the build's
// oddStatusRule. Three builds return the length sent (0 for the empty Receive, 8 for the send).
// Two return the command code (1 for Receive, 2 for Send), although the answer stores length 0.
TEST(MailboxTransport, StatusMapsToTheResultPerBuild) {
    const OddStatusCase cases[] = {
        {profilePanseta2, 0, 8}, {profilePansetb2, 0, 8}, {profilePanset, 0, 8},
        {profilePansetb1, 1, 2}, {profilePanseta1, 1, 2},
    };
    const std::uint8_t bytes[8] = {'E', 'X', 'I', 'T', ' ', ' ', ' ', '\r'};
    for (const OddStatusCase& c : cases) {
        SCOPED_TRACE(c.profile().programStem);
        ScriptedView view;
        RecordingClock clock;
        MailboxTransport transport(view, clock, oddStatusRule(c.profile()));
        view.answer = 3;
        EXPECT_EQ(transport.postRequest(MailboxCommand::Receive, nullptr, 0), c.receiveResult);
        EXPECT_EQ(transport.postRequest(MailboxCommand::Send, bytes, 8), c.sendResult);
        view.answer = 1;
        EXPECT_EQ(transport.postRequest(MailboxCommand::Send, bytes, 8), 0);
        view.answer = 2;
        EXPECT_EQ(transport.postRequest(MailboxCommand::Receive, nullptr, 0), 1);
    }
}

// A countdown of 3 makes the fourth poll answer, so the 100 recorded earlier is followed by three
// 1 ms pauses.
TEST(MailboxTransport, RequestIsWrittenWholeThenPolledEveryMillisecond) {
    ScriptedView view;
    RecordingClock clock;
    MailboxTransport transport(view, clock, OddStatusRule::Length);
    ASSERT_TRUE(transport.initialise());
    transport.startConversation();
    const std::string block = "LIST   \rEXIT   \r";
    view.pollsBeforeAnswer = 3;
    EXPECT_EQ(
        transport.postRequest(MailboxCommand::Send,
                              reinterpret_cast<const std::uint8_t*>(block.data()), block.size()),
        1);
    const MailboxRecord& request = view.written.back();
    EXPECT_EQ(request.command(), 2u);
    EXPECT_EQ(request.length(), 16u);
    EXPECT_EQ(request.status(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data()), 16), block);
    EXPECT_EQ(clock.pauses, (std::vector<int>{100, 1, 1, 1}));

    // A shorter request keeps the bytes beyond its length; the end of the
    // conversation changes only the command.
    view.replyLength = 5;
    // Receive sends no data, so the record keeps the earlier block. endConversation then copies in
    // command 4 with the reply's status 2 and length 5 untouched.
    EXPECT_EQ(transport.postRequest(MailboxCommand::Receive, nullptr, 0), 1);
    transport.endConversation();
    const MailboxRecord& end = view.written.back();
    EXPECT_EQ(end.command(), 4u);
    EXPECT_EQ(end.status(), 2u);
    EXPECT_EQ(end.length(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(end.data()), 16), block);
}

// The Send fills the record first, so the zeros show that the start clears command, length, status
// and data.
TEST(MailboxTransport, StartClearsTheRecord) {
    ScriptedView view;
    RecordingClock clock;
    MailboxTransport transport(view, clock, OddStatusRule::Length);
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    transport.postRequest(MailboxCommand::Send, bytes, 4);
    transport.startConversation();
    const MailboxRecord& start = view.written.back();
    EXPECT_EQ(start.command(), 0u);
    EXPECT_EQ(start.length(), 0u);
    EXPECT_EQ(start.status(), 0u);
    EXPECT_EQ(start.data()[0], 0);
}

// Unanswered, the transport polls until kMailboxWaitLimitMs has passed on the recorded clock and
// stops less than 10 ms beyond it.
TEST(MailboxTransport, WaitsAreBoundedAndOversizedRequestsRefused) {
    ScriptedView silent;
    silent.answer = 0;  // the monitor never answers
    RecordingClock clock;
    MailboxTransport transport(silent, clock, OddStatusRule::Length);
    const std::uint8_t bytes[8] = {};
    EXPECT_EQ(transport.postRequest(MailboxCommand::Send, bytes, 8), 0);
    EXPECT_GE(clock.now, kMailboxWaitLimitMs);
    EXPECT_LT(clock.now, kMailboxWaitLimitMs + 10);

    ScriptedView locked;
    locked.mutexAvailable = false;
    RecordingClock lockedClock;
    MailboxTransport lockedTransport(locked, lockedClock, OddStatusRule::Command);
    EXPECT_EQ(lockedTransport.postRequest(MailboxCommand::Receive, nullptr, 0), 0);

    ScriptedView view;
    RecordingClock quiet;
    MailboxTransport big(view, quiet, OddStatusRule::Length);
    // One byte over the data area is refused before anything is copied in.
    const std::vector<std::uint8_t> tooLong(kMailboxDataSize + 1, 'x');
    EXPECT_EQ(big.postRequest(MailboxCommand::Send, tooLong.data(), tooLong.size()), 0);
    EXPECT_TRUE(view.written.empty());
}

// Here serve returns true only for a pending command with status 0, answering with status 2. The
// default record, an already answered one and command 4 return false. The start token puts the
// printer online, and the Receive (command 1) after ?MODEL returns the reply with its length.
TEST(MailboxServer, ServesPendingRequestsOnceAndCutsNothingItNeedNot) {
    PrinterSimulator printer(profilePanseta2(), {});
    MailboxServer server(printer);
    MailboxRecord record;
    EXPECT_FALSE(server.serve(record));  // Idle: the conversation starts
    record.setCommand(2);
    std::memcpy(record.data(), kStartToken.data(), 8);
    record.setLength(8);
    EXPECT_TRUE(server.serve(record));
    EXPECT_EQ(record.status(), 2u);
    EXPECT_FALSE(server.serve(record));  // already answered
    EXPECT_TRUE(printer.online);
    record.setCommand(2);
    std::memcpy(record.data(), "?MODEL  \r", 9);
    record.setLength(9);
    record.setStatus(0);
    EXPECT_TRUE(server.serve(record));
    record.setCommand(1);
    record.setLength(0);
    record.setStatus(0);
    EXPECT_TRUE(server.serve(record));
    EXPECT_EQ(record.status(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), record.length()),
              "?MODEL   TR5100-E ");
    record.setCommand(4);
    EXPECT_FALSE(server.serve(record));
    EXPECT_EQ(printer.ends, 1);
}

}  // namespace
}  // namespace panset
