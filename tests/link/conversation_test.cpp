/*
 * Drives whole read and write conversations through a ConversationBench built from a model
 * profile, optional SimulatorOptions for the simulated printer and a PortState, then checks what
 * was sent, the pauses on the bench clocks, the UI events and messages, and the shared
 * conversation state. A read or write returns 1 on success, 0 on failure and -1 when another model
 * answers. The settingValues and lastExchangeFailed fields of bench.state carry a conversation's
 * outcome. Each test builds fresh benches, so the carry-over of lastExchangeFailed into a later
 * conversation is staged by setting it by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/transfer_stream.h"
#include "settings/catalogues.h"
#include "tests/link/support/conversation_fixture.h"

namespace panset {
namespace {

using testing_support::ConversationBench;

// The read query of the non-PANSET builds: the padded "?NVRAM" cell, a carriage return, then eight
// NUL bytes; appending std::string(8, '\0') keeps the NULs, which a plain literal would end at.
// Total length 17.
const std::string kReadQuery = std::string("?NVRAM  \r") + std::string(8, '\0');

// Linear search by group and name, returning the item's valueIndex, its slot in settingValues and
// in the printer's nvram. A miss records a non-fatal failure and returns 0, so the test goes on
// against slot 0.
int indexOf(const SettingCatalogue& catalogue, WireGroup group, const std::string& name) {
    for (const SettingItem& item : catalogue.items()) {
        if (item.group == group && item.name == name) return item.valueIndex;
    }
    ADD_FAILURE() << "no item " << name;
    return 0;
}

// Read code 1 over the mailbox: start token, query, exit token, then the printer's whole nvram
// replaces settingValues, one trace is recorded and one wake-up is made.
TEST(ReadConversation, MailboxReadSendsTheBlocksAndTakesTheSettingsOver) {
    ConversationBench bench(profilePanseta2());
    const SettingCatalogue& cat = *bench.profile.catalogue;
    // Non-default values in two groups, so the take-over shows in the comparison below.
    bench.printer.nvram()[indexOf(cat, WireGroup::Menu1, "PITCH")] = 7;
    bench.printer.nvram()[indexOf(cat, WireGroup::Config, "LOCK")] = 1;

    EXPECT_EQ(bench.read(1), 1);
    EXPECT_EQ(bench.sends(), (std::vector<std::string>{kStartToken, kReadQuery, kExitToken}));
    EXPECT_EQ(bench.clock.pauses, (std::vector<int>{2000, 1200}));
    EXPECT_EQ(bench.state.settingValues, bench.printer.nvram());
    EXPECT_EQ(bench.ui.events,
              (std::vector<std::string>{"busy:Setting data is read from the printer", "wait",
                                        "unbusy", "refresh", "arrow"}));
    ASSERT_EQ(bench.ui.traces.size(), 1u);
    // Only the first eight bytes of the trace are compared: the query cell before its carriage
    // return and NUL padding.
    EXPECT_EQ(std::string(bench.ui.traces[0].begin(), bench.ui.traces[0].begin() + 8), "?NVRAM  ");
    EXPECT_EQ(bench.wakeUps, 1);
    EXPECT_EQ(bench.printer.ends, 1);
    EXPECT_FALSE(bench.state.lastExchangeFailed);
    // The mailbox transport polls after 100 ms for every request.
    EXPECT_EQ(bench.mailboxClock.pauses, (std::vector<int>{100, 100, 100, 100}));
}

// PANSET's query block ends in its own EXIT, so the read sends two blocks instead of three yet
// pauses as the others do.
TEST(ReadConversation, PansetQueriesCarryTheirOwnExit) {
    ConversationBench bench(profilePanset());
    EXPECT_EQ(bench.read(3), 1);
    EXPECT_EQ(bench.sends(), (std::vector<std::string>{kStartToken, "?NVRAM  \rEXIT   \r"}));
    EXPECT_EQ(bench.clock.pauses, (std::vector<int>{2000, 1200}));
}

// Start-up read (code 7) of an LCD printer with firmware "04D": all four query cells go in one
// block, and the answer sets panel, firmwareLevel 3 and reportedModelCode 16; AMOUNT 11 is taken
// over without an item error message.
TEST(ReadConversation, StartUpReadOfAnLcdPrinter) {
    SimulatorOptions options;
    options.panel = PanelType::Lcd;
    options.firmwareCode = "04D";
    ConversationBench bench(profilePanseta2(), options);
    const int amount = indexOf(*bench.profile.catalogue, WireGroup::GapAdj, "AMOUNT");
    bench.printer.nvram()[amount] = 11;
    EXPECT_EQ(bench.read(7), 1);
    EXPECT_EQ(bench.sends()[1], "?MODEL  \r?OPTION \r?VER    \r?NVRAM  \r");
    EXPECT_EQ(bench.panel, PanelType::Lcd);
    EXPECT_EQ(bench.state.firmwareLevel, 3);
    EXPECT_EQ(bench.state.reportedModelCode, 16);
    EXPECT_EQ(bench.state.settingValues[amount], 11);
    EXPECT_TRUE(bench.ui.messages.empty());
}

// Another model answering ends the read with -1 after the two blocks: no exit token, no message,
// settings and reportedModelCode unchanged, but the connection is still ended once.
TEST(ReadConversation, AnotherModelEndsWithoutExitOrMessage) {
    SimulatorOptions options;
    options.wrongModel = true;
    ConversationBench bench(profilePanseta2(), options);
    const SettingValues before = bench.state.settingValues;
    EXPECT_EQ(bench.read(7), -1);
    EXPECT_EQ(bench.sends().size(), 2u);
    EXPECT_EQ(bench.printer.exits, 0);
    EXPECT_EQ(bench.printer.ends, 1);
    EXPECT_TRUE(bench.ui.messages.empty());
    EXPECT_EQ(bench.state.settingValues, before);
    EXPECT_EQ(bench.state.reportedModelCode, 0);
    EXPECT_EQ(bench.ui.events.back(), "arrow");
}

// loseAfterSends = 1 lets the start token through and loses the query: the read fails silently,
// without pauses, and sets lastExchangeFailed.
TEST(ReadConversation, LostQuerySendMakesTheNextConversationWait) {
    SimulatorOptions options;
    options.loseAfterSends = 1;
    ConversationBench bench(profilePanseta2(), options);
    EXPECT_EQ(bench.read(1), 0);
    EXPECT_TRUE(bench.state.lastExchangeFailed);
    EXPECT_TRUE(bench.ui.messages.empty());
    EXPECT_EQ(bench.clock.pauses, std::vector<int>{});

    // The printer is back: the next read waits 5000 ms before its StartToken.
    ConversationBench again(profilePanseta2());
    // Set by hand because the new bench has its own state; this stands for the flag left by the
    // failed read above.
    again.state.lastExchangeFailed = true;
    EXPECT_EQ(again.read(1), 1);
    // The 5000 ms wait comes first, then the usual 2000 and 1200; success clears the flag.
    EXPECT_EQ(again.clock.pauses, (std::vector<int>{5000, 2000, 1200}));
    EXPECT_FALSE(again.state.lastExchangeFailed);
    // And a write waits the same way.
    again.state.lastExchangeFailed = true;
    // Cleared so that only the write's own pauses are compared: 5000, then the list write's 2000
    // and 1.
    again.clock.pauses.clear();
    EXPECT_EQ(again.write(8), 1);
    EXPECT_EQ(again.clock.pauses, (std::vector<int>{5000, 2000, 1}));
}

// Losing the very first send, the start token, fails the read but leaves lastExchangeFailed false,
// unlike a lost later block.
TEST(ReadConversation, LostStartTokenLeavesTheFlagAlone) {
    SimulatorOptions options;
    options.loseAfterSends = 0;
    ConversationBench bench(profilePanseta2(), options);
    EXPECT_EQ(bench.read(1), 0);
    EXPECT_FALSE(bench.state.lastExchangeFailed);
    EXPECT_EQ(bench.printer.ends, 1);
}

// profile is a function returning a reference, so each case can name its build in a constant
// array; sends is the exact block sequence expected.
struct ReadFailureCase {
    const char* name;
    const ModelProfile& (*profile)();
    SimulatorOptions options;
    std::vector<std::string> sends;
};

TEST(ReadConversation, FailuresShowTheReadFailureMessage) {
    SimulatorOptions noAnswer;
    noAnswer.noAnswer = true;
    SimulatorOptions cut;
    // Five bytes of "?NVRAM  ," is "?NVRA", which does not match the marker.
    cut.cutAnswer = 5;  // no marker survives
    const ReadFailureCase cases[] = {
        {"no answer", profilePanseta2, noAnswer, {kStartToken, kReadQuery, kExitToken}},
        {"no answer, PANSET", profilePanset, noAnswer, {kStartToken, "?NVRAM  \rEXIT   \r"}},
        {"no marker", profilePansetb1, cut, {kStartToken, kReadQuery, kExitToken}},
        {"no marker, PANSET", profilePanset, cut, {kStartToken, "?NVRAM  \rEXIT   \r"}},
    };
    for (const ReadFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversationBench bench(c.profile(), c.options);
        // 0x55 in every slot shows that a failed read leaves the settings untouched.
        bench.state.settingValues.assign(bench.state.settingValues.size(), 0x55);
        EXPECT_EQ(bench.read(1), 0);
        EXPECT_EQ(bench.sends(), c.sends);
        ASSERT_EQ(bench.ui.messages.size(), 1u);
        EXPECT_EQ(bench.ui.messages[0].text, kReadFailure);
        // 189 is the icon every read-failure message in these tests carries.
        EXPECT_EQ(bench.ui.messages[0].icon, 189);
        EXPECT_EQ(bench.state.settingValues, SettingValues(bench.state.settingValues.size(), 0x55));
        EXPECT_EQ(bench.ui.traces.size(), 1u);
        // Only the first pause is taken: the 1200 ms pause of a successful read does not follow a
        // failed one.
        EXPECT_EQ(bench.clock.pauses, std::vector<int>{2000});
        EXPECT_EQ(bench.printer.ends, 1);
    }
}

// The connection goes after the answer: the settings are taken over all the
// same, but a lost closing EXIT fails the read and makes the next
// conversation wait. PANSET's query already carried its EXIT.
TEST(ReadConversation, LostClosingExitKeepsTheSettingsAndFailsTheRead) {
    // Per build: the read's result, the lastExchangeFailed flag afterwards and how many messages
    // are shown.
    struct Case {
        const ModelProfile& (*profile)();
        int result;
        bool flag;
        std::size_t messages;
    };
    const Case cases[] = {
        {profilePanseta2, 0, true, 1},
        {profilePansetb1, 0, true, 1},
        {profilePanset, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile().programStem);
        SimulatorOptions options;
        // The start token and the query get through; the third send, the separate exit token, is
        // lost. PANSET has no third send.
        options.loseAfterSends = 2;
        ConversationBench bench(c.profile(), options);
        // Slot 0 made non-default so the take-over is visible against the 0x55 fill.
        bench.printer.nvram()[0] = 1;
        bench.state.settingValues.assign(bench.state.settingValues.size(), 0x55);
        EXPECT_EQ(bench.read(1), c.result);
        EXPECT_EQ(bench.state.settingValues, bench.printer.nvram());
        EXPECT_EQ(bench.state.lastExchangeFailed, c.flag);
        ASSERT_EQ(bench.ui.messages.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(bench.ui.messages[0].text, kReadFailure);
            EXPECT_EQ(bench.ui.messages[0].icon, 189);
        }
        // Both pauses are taken even when the closing exit is lost.
        EXPECT_EQ(bench.clock.pauses, (std::vector<int>{2000, 1200}));
        EXPECT_EQ(bench.printer.ends, 1);
        // With a message shown the last UI event is the message itself, "message:189", instead of
        // "arrow".
        EXPECT_EQ(bench.ui.events.back(), c.messages > 0 ? "message:189" : "arrow");
    }
}

// The printer refuses PITCH on PANSETB2: one item-error message with icon 188, yet the read still
// succeeds and settings still equal the printer's nvram.
TEST(ReadConversation, RefusedValueShowsItsItemErrorAndTheReadGoesOn) {
    ConversationBench bench(profilePansetb2());
    const int pitch = indexOf(*bench.profile.catalogue, WireGroup::Menu2, "PITCH");
    bench.printer.options().refusedItem = pitch;
    bench.printer.nvram()[indexOf(*bench.profile.catalogue, WireGroup::Config, "LOCK")] = 2;
    EXPECT_EQ(bench.read(1), 1);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].icon, 188);
    // The message names the refused item, as the catalogue composes it.
    EXPECT_EQ(bench.ui.messages[0].text,
              itemErrorText(*bench.profile.catalogue, bench.profile.catalogue->item(pitch)));
    EXPECT_NE(bench.ui.messages[0].text.find("PITCH"), std::string::npos);
    EXPECT_EQ(bench.state.settingValues, bench.printer.nvram());
}

// Three reads that never reach the printer. Without a mailbox nothing is sent or said and the busy
// state is undone. A paused port with code 7 shows the read-failure message and makes no wake-up.
// Code 2 has an empty query block, and the read returns 0 with no UI event at all.
TEST(ReadConversation, NoMailboxOrNoUsablePort) {
    ConversationBench noMailbox(profilePanseta2());
    noMailbox.mailboxAvailable = false;
    EXPECT_EQ(noMailbox.read(1), 0);
    EXPECT_TRUE(noMailbox.sends().empty());
    EXPECT_TRUE(noMailbox.ui.messages.empty());
    EXPECT_EQ(noMailbox.ui.events.back(), "unbusy");

    ConversationBench paused(profilePanseta2(), {}, PortState::Paused);
    EXPECT_EQ(paused.read(7), 0);
    EXPECT_TRUE(paused.sends().empty());
    ASSERT_EQ(paused.ui.messages.size(), 1u);
    EXPECT_EQ(paused.ui.messages[0].text, kReadFailure);
    EXPECT_EQ(paused.wakeUps, 0);

    ConversationBench other(profilePanseta2());
    EXPECT_EQ(other.read(2), 0);
    EXPECT_TRUE(other.ui.events.empty());
}

// Write code 2 defaults the printer. The factory flag picks kInitialToken for PANSETA2 and
// PANSETB1, but PANSET sends kDefaultToken either way. Both the printer's nvram and settingValues
// end as the catalogue defaults, with one 5000 ms pause.
TEST(WriteConversation, DefaultingAndFactoryInitialising) {
    struct Case {
        const ModelProfile& (*profile)();
        bool factory;
        std::string command;
    };
    const Case cases[] = {
        {profilePanseta2, false, kDefaultToken},
        {profilePanseta2, true, kInitialToken},
        {profilePansetb1, true, kInitialToken},
        {profilePanset, true, kDefaultToken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile().programStem + (c.factory ? " factory" : " default"));
        ConversationBench bench(c.profile());
        bench.state.factoryInitRequested = c.factory;
        bench.printer.nvram()[0] = 1;
        bench.state.settingValues.assign(bench.state.settingValues.size(), 0x33);
        EXPECT_EQ(bench.write(2), 1);
        EXPECT_EQ(bench.sends(), (std::vector<std::string>{kStartToken, c.command, kSaveBlock}));
        EXPECT_EQ(bench.clock.pauses, std::vector<int>{5000});
        EXPECT_EQ(bench.state.settingValues, bench.profile.catalogue->defaults());
        EXPECT_EQ(bench.printer.nvram(), bench.profile.catalogue->defaults());
        EXPECT_EQ(bench.ui.events,
                  (std::vector<std::string>{
                      "busy:It has returned to the initial value at the time of factory default",
                      "wait", "refresh", "unbusy", "arrow"}));
    }
}

// A write that cannot reach the printer (no mailbox section, or a port
// that is neither local nor LAN) sends nothing and says nothing; the
// defaulting has already put the defaults in place.
TEST(WriteConversation, NoMailboxOrNoUsablePortSendsNothing) {
    // mailbox false pairs with a Ready port, mailbox true with a Paused port, so each case has
    // exactly one reason to stay off the wire.
    for (bool mailbox : {false, true}) {
        for (int code : {1, 2, 8}) {
            SCOPED_TRACE(std::string(mailbox ? "paused port" : "no mailbox") + " code " +
                         std::to_string(code));
            ConversationBench bench(profilePansetb2(), {},
                                    mailbox ? PortState::Paused : PortState::Ready);
            bench.mailboxAvailable = mailbox;
            bench.state.settingValues.assign(bench.state.settingValues.size(), 0x33);
            EXPECT_EQ(bench.write(code), 0);
            EXPECT_TRUE(bench.sends().empty());
            EXPECT_EQ(bench.wakeUps, 0);
            EXPECT_TRUE(bench.ui.messages.empty());
            EXPECT_TRUE(bench.clock.pauses.empty());
            // Only code 2, the defaulting, touches settingValues, setting the defaults; codes 1
            // and 8 keep the 0x33 fill.
            EXPECT_EQ(bench.state.settingValues,
                      code == 2 ? bench.profile.catalogue->defaults()
                                : SettingValues(bench.state.settingValues.size(), 0x33));
            EXPECT_EQ(bench.ui.events.back(), "unbusy");
            EXPECT_FALSE(bench.state.lastExchangeFailed);
        }
    }
}

// With the default command lost, the write fails silently and sets the flag, but the defaults are
// still in settingValues; no pause is taken.
TEST(WriteConversation, FailedDefaultingStillLeavesTheDefaults) {
    SimulatorOptions options;
    options.loseAfterSends = 1;
    ConversationBench bench(profilePanseta2(), options);
    bench.state.settingValues.assign(bench.state.settingValues.size(), 0x33);
    EXPECT_EQ(bench.write(2), 0);
    EXPECT_EQ(bench.state.settingValues, bench.profile.catalogue->defaults());
    EXPECT_TRUE(bench.state.lastExchangeFailed);  // the closing block was lost too
    EXPECT_TRUE(bench.ui.messages.empty());
    EXPECT_TRUE(bench.clock.pauses.empty());
}

// Write code 8 prints the settings list: start token and list block only, then pauses of 2000 and
// 1 and a printFinished event after unbusy.
TEST(WriteConversation, ListPrintingSendsNoClosingBlock) {
    ConversationBench bench(profilePansetb1());
    EXPECT_EQ(bench.write(8), 1);
    EXPECT_EQ(bench.sends(), (std::vector<std::string>{kStartToken, kListBlock}));
    EXPECT_EQ(bench.printer.lists, 1);
    EXPECT_EQ(bench.clock.pauses, (std::vector<int>{2000, 1}));
    EXPECT_EQ(bench.ui.events, (std::vector<std::string>{"busy:The setting list is printed", "wait",
                                                         "unbusy", "printFinished", "arrow"}));

    SimulatorOptions options;
    options.loseAfterSends = 1;
    ConversationBench lost(profilePansetb1(), options);
    EXPECT_EQ(lost.write(8), 0);
    EXPECT_TRUE(lost.state.lastExchangeFailed);
    EXPECT_EQ(lost.sends().size(), 1u);  // no closing block after a lost list command
}

// Write code 1 transfers the settings: the second block must equal, byte for byte, what
// transferStream builds from the same values, then kSaveBlock follows. The simulated printer
// refuses no line and ends with exactly these values.
TEST(WriteConversation, TransferCollectsThePageAndChangesThePrinter) {
    ConversationBench bench(profilePanseta2());
    const SettingCatalogue& cat = *bench.profile.catalogue;
    SettingValues values = cat.defaults();
    values[indexOf(cat, WireGroup::Menu1, "EMULATE")] = 2;
    values[indexOf(cat, WireGroup::Menu1, "PAGE LG")] = 37;
    values[indexOf(cat, WireGroup::Config, "LOCK")] = 2;
    bench.state.settingValues = values;
    EXPECT_EQ(bench.write(1), 1);
    ASSERT_EQ(bench.sends().size(), 3u);
    EXPECT_EQ(bench.sends()[1], transferStream(bench.profile, values, {PanelType::Led, 0, 16}));
    EXPECT_EQ(bench.sends()[2], kSaveBlock);
    EXPECT_EQ(bench.clock.pauses, std::vector<int>{2000});
    EXPECT_EQ(bench.ui.events[2], "collect");
    EXPECT_TRUE(bench.printer.refusedLines.empty());
    EXPECT_EQ(bench.printer.nvram(), values);
}

// loseAfterSends = 2 loses kSaveBlock after the transfer: the printer never saves, the write
// returns 0 with the flag set and no pause, and ends at "unbusy" without "arrow".
TEST(WriteConversation, LostClosingBlockFailsTheTransfer) {
    SimulatorOptions options;
    options.loseAfterSends = 2;
    ConversationBench bench(profilePanseta2(), options);
    EXPECT_EQ(bench.write(1), 0);
    EXPECT_TRUE(bench.state.lastExchangeFailed);
    EXPECT_EQ(bench.printer.saves, 0);
    EXPECT_TRUE(bench.clock.pauses.empty());
    EXPECT_EQ(bench.ui.events.back(), "unbusy");
}

TEST(LanConversation, ReadCarriesTheLanPauses) {
    ConversationBench bench(profilePanseta2(), {}, PortState::NetworkPort);
    bench.state.printer.portName = "NP_10.0.0.7_P1";
    EXPECT_EQ(bench.read(1), 1);
    EXPECT_EQ(bench.state.printer.deviceAddress, "10.0.0.7");
    EXPECT_EQ(bench.library.calls, (std::vector<std::string>{"load", "startup", "open:10.0.0.7",
                                                             "close", "cleanup", "unload"}));
    EXPECT_EQ(bench.clock.pauses,
              (std::vector<int>{1000, 1000, 1000, 1000, 2000, 1000, 1000, 1000, 1200}));
    EXPECT_EQ(bench.wakeUps, 0);
}

// List writes (code 8) over a LAN port on PANSETB2, each case breaking one step of the link. Every
// message carries icon 187. A port name with no address gives the same no-response message as a
// refused open. A failing release still returns 1 after showing its message.
TEST(LanConversation, LinkFailuresShowTheirMessages) {
    struct Case {
        const char* name;
        bool loads, opens, closes;
        std::string port;
        std::vector<std::string> messages;
        int result;
    };
    const Case cases[] = {
        {"library missing", false, true, true, "NP_10.0.0.7", {kLanInitFailure}, 0},
        {"no answer", true, false, true, "NP_10.0.0.7", {kLanNoResponse}, 0},
        {"no address", true, true, true, "LPT1:", {kLanNoResponse}, 0},
        {"release fails", true, true, false, "NP_10.0.0.7", {kLanReleaseFailure}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConversationBench bench(profilePansetb2(), {}, PortState::NetworkPort);
        bench.state.printer.portName = c.port;
        bench.library.loads = c.loads;
        bench.library.refuseOpen = !c.opens;
        bench.library.closes = c.closes;
        EXPECT_EQ(bench.write(8), c.result);
        std::vector<std::string> texts;
        for (const auto& m : bench.ui.messages) {
            texts.push_back(m.text);
            EXPECT_EQ(m.icon, 187);
        }
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(bench.ui.events.back(), "arrow");
    }
}

// Per build: PANSETA2 and PANSETB2 need the "IP_" prefix and drop it and any "_" suffix, so a bare
// address gives "". PANSETB1 drops a ":" port suffix, and PANSET keeps the name whole.
TEST(LanConversation, DeviceAddressFromThePortName) {
    struct Case {
        const ModelProfile& (*profile)();
        const char* port;
        const char* address;
    };
    const Case cases[] = {
        {profilePanseta2, "IP_192.168.1.20", "192.168.1.20"},
        {profilePansetb2, "IP_192.168.1.20_2", "192.168.1.20"},
        {profilePanseta2, "192.168.1.20", ""},
        {profilePansetb1, "192.168.1.20:9100", "192.168.1.20"},
        {profilePanset, "PRN_1", "PRN_1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lanDeviceAddress(c.profile(), c.port), c.address) << c.port;
    }
}

}  // namespace
}  // namespace panset
