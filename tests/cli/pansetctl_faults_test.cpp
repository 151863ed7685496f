// pansetctl against printers that misbehave: every way an answer can go
// wrong, for each command that reads. The protocol's pauses are cut
// twentyfold and the waits shortened (runCliQuick); the bytes are the same.
// The addresses 127.0.13.x are this file's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/printer_jobs.h"
#include "link/panel_language.h"
#include "tests/cli/support/cli_run.h"
#include "tools/simprinters/tcp_print_server.h"

namespace panset {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::CliDir;
using testing_support::indexOf;
using testing_support::runCliQuick;

std::unique_ptr<TcpPrintServer> serve(const ModelProfile& profile, SimulatorOptions simulator,
                                      TcpServerOptions options) {
    auto server = std::make_unique<TcpPrintServer>(profile, std::move(simulator), options);
    EXPECT_TRUE(server->listening()) << options.address;
    return server;
}

// False when `tail` is longer than `text`; otherwise compares only the last tail.size()
// characters. For example, "abc" ends with "bc" because the comparison starts at offset 1.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every conversation the printer saw ends with its closing block.
void expectEveryConversationClosed(TcpPrintServer& server, const std::string& what) {
    const auto conversations = server.conversations();
    for (std::size_t i = 0; i < conversations.size(); ++i) {
        // A connection on which nothing was sent has no closing block to check, so it is skipped
        // rather than reported.
        if (conversations[i].empty()) continue;
        EXPECT_TRUE(endsWith(conversations[i], kExitToken))
            << what << ": conversation " << i << " ends without EXIT";
    }
}

// One misbehaviour of the printer side. `server` carries the answer fault and its delay, and
// `printer` carries the simulator's own flaws. `code`, `message` and `printerCanBeClosed` are only
// consulted when `completes` is false, except that `printerCanBeClosed` also gates the EXIT check
// for every row.
struct Fault {
    const char* name;
    TcpServerOptions server;
    SimulatorOptions printer;
    bool completes;           // the answer is whole in the end: the command works
    int code;                 // otherwise: its exit status,
    const char* message;      // its message,
    bool printerCanBeClosed;  // and whether the printer's side still listens for EXIT
};

std::vector<Fault> faults() {
    std::vector<Fault> rows;
    // Each row starts from default options and sets only the fault and its delay. The returned
    // pointer lets a row add further options, and it is used before the next call, since a later
    // push_back may move the elements.
    auto row = [&](const char* name, AnswerFault fault, int delayMs, bool completes, int code,
                   const char* message, bool closable) {
        Fault f{name, {}, {}, completes, code, message, closable};
        f.server.fault = fault;
        f.server.delayMs = delayMs;
        rows.push_back(f);
        return &rows.back();
    };
    // The second half comes while the wait for more lasts: a whole read.
    row("answer in two parts", AnswerFault::Split, 600, true, 0, "", true);
    // Pieces keep coming, but not all within the bound.
    row("slow drip", AnswerFault::Drip, 1300, false, 3,
        "incomplete read: the printer's answer lacks", true);
    // After a close or a reset the connection is gone, so no EXIT can be expected and the closing
    // check is turned off.
    row("closed mid-answer", AnswerFault::CloseMidway, 0, false, 3, "closed the connection after",
        false);
    row("reset mid-answer", AnswerFault::ResetMidway, 0, false, 3, "reset", false);
    row("garbage", AnswerFault::Garbage, 0, false, 3, "was not understood", true);
    Fault* cut = row("cut answer", AnswerFault::None, 0, false, 3,
                     "incomplete read: the printer's answer lacks", true);
    // The fault here lies in the simulator's answer itself, not in the server's way of sending it.
    cut->printer.cutAnswer = 2000;
    Fault* silent = row("silence", AnswerFault::None, 0, false, 3,
                        "the printer took the request and gave no answer", true);
    // The server takes the request and never answers, which the client must report as silence
    // rather than as a cut answer.
    silent->server.silent = true;
    Fault* wrong = row("wrong model", AnswerFault::None, 0, false, 1,
                       "the printer answers model \"XX9999\"", true);
    // A model mismatch is reported with exit 1, not the 3 of a transport fault.
    wrong->printer.wrongModel = true;
    return rows;
}

// Crosses every fault with each command that reads. Every combination gets a fresh server on its
// own address, so conversations and saves never mix between runs.
TEST(PansetctlFaults, NoFaultyAnswerIsSavedComparedOrVerified) {
    const ModelProfile& a2 = profilePanseta2();
    const int lock = indexOf(a2, PageId::Config, "LOCK");
    CliDir dir;
    SettingValues golden = a2.catalogue->defaults();
    golden[lock] = 1;  // SETUP
    const std::string file = dir.write("golden.a2f", golden);
    // All values are 3, which differs from the defaults, so any overwrite of the backup by a
    // faulty read shows up as a changed file.
    const SettingValues kept(golden.size(), 3);  // an older backup, to be left alone

    int host = 1;
    for (const Fault& fault : faults()) {
        for (const std::string command : {"read -o", "diff", "apply --verify"}) {
            SCOPED_TRACE(std::string(fault.name) + " x " + command);
            TcpServerOptions options = fault.server;
            options.address = "127.0.13." + std::to_string(host++);
            auto server = serve(a2, fault.printer, options);
            const std::string target = "lan:" + options.address;
            // `host` has already been incremented here, so address .1 pairs with backup2.a2f. The
            // later reads use the same `host`, so they name the same file.
            const std::string backup = dir.write("backup" + std::to_string(host) + ".a2f", kept);

            testing_support::CliRun run;
            if (command == "read -o") {
                run = runCliQuick({"read", target, "-o", backup});
            } else if (command == "diff") {
                run = runCliQuick({"diff", file, target});
            } else {
                run = runCliQuick({"apply", file, target, "--verify"});
            }
            const std::string said = run.out + run.err;
            // Saves are read after the command has finished, so any write it made is counted.
            const int saves = server->withPrinter([](PrinterSimulator& p) { return p.saves; });

            if (fault.completes) {
                // A whole answer: read and compared as it is, written and verified.
                if (command == "read -o") {
                    EXPECT_EQ(run.code, 0) << said;
                    EXPECT_EQ(dir.read("backup" + std::to_string(host) + ".a2f"),
                              a2.catalogue->defaults());
                } else if (command == "diff") {
                    EXPECT_EQ(run.code, 1) << said;
                    // The golden file differs from the defaults only at LOCK, so diff finds
                    // exactly one row and exits 1.
                    EXPECT_EQ(run.out, "CONFIG    LOCK     SETUP    NONE\n");
                } else {
                    EXPECT_EQ(run.code, 0) << said;
                    EXPECT_THAT(run.out, HasSubstr("verified"));
                    EXPECT_EQ(saves, 1);
                }
            } else {
                EXPECT_EQ(run.code, fault.code) << said;
                EXPECT_THAT(said, HasSubstr(fault.message));
                // Nothing taken from the answer: no file, no comparison, no write.
                EXPECT_EQ(dir.read("backup" + std::to_string(host) + ".a2f"), kept);
                // No LOCK in the output means no diff row was produced from a partial answer.
                EXPECT_THAT(run.out, Not(HasSubstr("LOCK")));
                EXPECT_THAT(said, Not(HasSubstr("verified")));
                EXPECT_THAT(said, Not(HasSubstr("not taken")));
                EXPECT_EQ(saves, 0);
            }
            // Only faults that leave the printer's side listening can be held to ending every
            // conversation with EXIT.
            if (fault.printerCanBeClosed) expectEveryConversationClosed(*server, fault.name);
        }
    }
}

TEST(PansetctlFaults, AnIncompleteVerifyReadGivesNoVerdict) {
    const ModelProfile& a2 = profilePanseta2();
    CliDir dir;
    SettingValues values = a2.catalogue->defaults();
    values[indexOf(a2, PageId::Config, "LOCK")] = 2;
    const std::string file = dir.write("office.a2f", values);
    // The start-up answer is whole; the read-back stops half way.
    TcpServerOptions cutLater;
    cutLater.address = "127.0.13.101";
    cutLater.fault = AnswerFault::CloseMidway;
    // The answer at index 0 (the start-up read) is whole, and the fault starts from the next
    // answer, so only the verifying read-back is cut.
    cutLater.faultFromAnswer = 1;
    auto later = serve(a2, {}, cutLater);

    const auto run = runCliQuick({"apply", file, "lan:127.0.13.101", "--verify"});
    EXPECT_EQ(run.code, 3) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr("written, not verified: incomplete read"));
    EXPECT_THAT(run.out, HasSubstr("written, not verified (incomplete)"));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("not taken")));
    // One save shows that the write itself went through even though verification got no verdict.
    EXPECT_EQ(later->withPrinter([](PrinterSimulator& p) { return p.saves; }), 1);
}

// A printer of another model: its model is learnt from the first answer,
// and every conversation, the refused ones too, ends with EXIT.
TEST(PansetctlFaults, AnotherModelIsLearntOrRefusedAndEveryConversationIsClosed) {
    const ModelProfile& b1 = profilePansetb1();
    const ModelProfile& panset = profilePanset();
    CliDir dir;
    const std::string a2file = dir.write("a2.a2f", profilePanseta2().catalogue->defaults());
    struct Case {
        const char* name;
        const ModelProfile& printer;
        std::vector<std::string> args;  // the target is added
        int code;
        const char* said;
        std::size_t conversations;
    };
    // Each case gives the expected number of conversations. print-list needs two, one to learn the
    // model and one to list, while the refusals stop after the first.
    const Case cases[] = {
        {"read learns TR5300", b1, {"read", "--format", "json"}, 0, "\"model\": \"PANSETB1\"", 1},
        {"read learns TR2950+",
         panset,
         {"read", "--format", "json"},
         0,
         "\"model\": \"PANSET\"",
         1},
        {"print-list learns, then lists", b1, {"print-list"}, 0, "list printed", 2},
        {"read --model refuses",
         b1,
         {"read", "--model", "PANSETA2"},
         1,
         "the printer answers model \"TR5300\", not a TR5100Ace",
         1},
        {"apply of a file of another model",
         b1,
         {"apply", a2file},
         1,
         "the printer answers model \"TR5300\", not a TR5100Ace",
         1},
    };
    int host = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TcpServerOptions options;
        options.address = "127.0.13." + std::to_string(host++);
        auto server = serve(c.printer, {}, options);
        std::vector<std::string> args = c.args;
        args.push_back("lan:" + options.address);
        const auto run = runCliQuick(args);
        EXPECT_EQ(run.code, c.code) << run.out << run.err;
        EXPECT_THAT(run.out + run.err, HasSubstr(c.said));
        EXPECT_EQ(server->conversations().size(), c.conversations);
        expectEveryConversationClosed(*server, c.name);
        // No case writes anything: the reads only read, and the refused apply never reaches a
        // transfer.
        EXPECT_EQ(server->withPrinter([](PrinterSimulator& p) { return p.saves; }), 0);
    }
}

TEST(PansetctlFaults, BadAddressesAreInputErrorsFoundBeforeAnyConversation) {
    struct Case {
        const char* target;
        const char* message;
    };
    const Case cases[] = {
        {"lan:300.1.2.3", "\"300.1.2.3\" is not an IPv4 address"},
        {"lan:10.1.2", "\"10.1.2\" is not an IPv4 address"},
        {"lan:10.1.2.3.4:9100", "is not an IPv4 address"},
        {"lan:no-such-printer.invalid", "cannot resolve \"no-such-printer.invalid\""},
        {"lan:::1", "IPv6 addresses are not supported"},
        {"lan:[::1]:9100", "IPv6 addresses are not supported"},
        {"lan:fe80::1", "IPv6 addresses are not supported"},
        {"lan:10.1.2.3:0", "the port must be a number from 1 to 65535"},
        {"lan:10.1.2.3:http", "the port must be a number from 1 to 65535"},
        {"device:usb/lp0", "the device file must be given with its whole path"},
        {"device:", "the device file must be given with its whole path"},
        {"cups:", "no queue name"},
        {"cups:office/2", "no queue name"},
        {"cups:front desk", "no queue name"},
    };
    CliDir dir;
    const std::string file = dir.write("a2.a2f", profilePanseta2().catalogue->defaults());
    // Each bad target is checked alone under read, and again after a well-formed lan: target under
    // apply. This shows the whole target list is checked before the first target is contacted;
    // nothing listens at .250.
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"read", c.target},
              std::vector<std::string>{"apply", file, "lan:127.0.13.250", c.target}}) {
            SCOPED_TRACE(std::string(c.target) + " in " + args[0]);
            const auto run = runCliQuick(args);
            EXPECT_EQ(run.code, 2) << run.out << run.err;
            EXPECT_THAT(run.err, HasSubstr(c.message));
            // Found before any printer was talked to: no per-printer line, no table.
            EXPECT_EQ(run.out, "");
            // "No response" would mean a connection was attempted, which must not happen for input
            // errors.
            EXPECT_THAT(run.err, Not(HasSubstr("No response")));
        }
    }
}

}  // namespace
}  // namespace panset
