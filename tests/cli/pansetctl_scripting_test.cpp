// pansetctl in scripts and fleets: JSON results, a dry run, an unchanged
// printer left alone, backups, target lists, bounds and retries. Runs with
// the protocol's pauses cut (runCliQuick); the addresses 127.0.16.x are
// this file's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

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

// Starts a simulated model-A2 print server on `address`. It flags a failed listen through EXPECT
// rather than ASSERT, so a test still runs and its later expectations show the fault.
std::unique_ptr<TcpPrintServer> serve(const std::string& address) {
    TcpServerOptions options;
    options.address = address;
    auto server = std::make_unique<TcpPrintServer>(profilePanseta2(), SimulatorOptions{}, options);
    EXPECT_TRUE(server->listening()) << address;
    return server;
}

// A listening socket on the raw port of `address`, or -1.
int closingListener(const std::string& address) {
    // Binds port 9100 on `address` with a backlog of one, and gives no print server behind it. If
    // bind or listen fails, the socket is closed and -1 returned, so callers must check for a
    // negative result.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(9100);
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0 || listen(s, 1) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Reads the simulator's save count through withPrinter. Tests compare it across runs to tell a run
// that wrote to the printer from one that only read.
int saves(TcpPrintServer& server) {
    return server.withPrinter([](PrinterSimulator& p) { return p.saves; });
}

// Each test gets a fresh CliDir. The LOCK index is looked up once, by page and name, and serves
// the file and the tests that edit it.
class PansetctlScripting : public ::testing::Test {
  protected:
    const ModelProfile& a2 = profilePanseta2();
    const int lock = indexOf(a2, PageId::Config, "LOCK");
    CliDir dir;
    // Defaults with only LOCK moved to 1. A printer still at defaults therefore differs in exactly
    // that item, which --check reports as SETUP wanted against NONE held.
    std::string file() {
        SettingValues values = a2.catalogue->defaults();
        values[lock] = 1;  // SETUP
        return dir.write("office.a2f", values);
    }
};

// --check reads and reports; a write saves a backup first; a printer that
// holds every value is left alone.
TEST_F(PansetctlScripting, CheckThenWriteWithABackupThenUnchanged) {
    auto server = serve("127.0.16.1");
    const std::string office = file();
    const std::string backups = dir.path("backups");
    std::filesystem::create_directory(backups);

    // Exit code 1 for --check means the printer would change; it does not mean a failure.
    const auto check =
        runCliQuick({"apply", office, "lan:127.0.16.1", "--check", "--format", "json"});
    EXPECT_EQ(check.code, 1) << check.err;
    const auto checked = nlohmann::json::parse(check.out);
    EXPECT_EQ(checked["schema"], 1);
    EXPECT_EQ(checked["command"], "apply");
    EXPECT_EQ(checked["printers"][0]["result"], "would change 1 item");
    EXPECT_EQ(checked["printers"][0]["items"],
              nlohmann::json::parse(
                  R"([{"item": "CONFIG.LOCK", "wanted": "SETUP", "printer": "NONE"}])"));
    EXPECT_EQ(saves(*server), 0);
    // A second conversation here would mean --check had written.
    EXPECT_EQ(server->conversations().size(), 1u);  // the read alone

    const auto write =
        runCliQuick({"apply", office, "lan:127.0.16.1", "--backup", backups, "--format", "json"});
    EXPECT_EQ(write.code, 0) << write.err;
    const auto written = nlohmann::json::parse(write.out);
    EXPECT_EQ(written["printers"][0]["result"], "written");
    // Backups are named under the given directory with the printer's address as prefix and an .a2f
    // extension.
    const std::string backup = written["printers"][0]["backup"];
    EXPECT_THAT(backup, HasSubstr(backups + "/127.0.16.1-"));
    EXPECT_EQ(std::filesystem::path(backup).extension(), ".a2f");
    // The printer's settings before the write.
    EXPECT_EQ(dir.read("backups/" + std::filesystem::path(backup).filename().string()),
              a2.catalogue->defaults());
    EXPECT_EQ(saves(*server), 1);

    // The third run finds the printer already holding every value. Across the three runs the count
    // goes 1, then 3, then 4 conversations, and saves stays at 1.
    const auto again = runCliQuick({"apply", office, "lan:127.0.16.1", "--backup", backups});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("unchanged"));
    EXPECT_EQ(saves(*server), 1);
    EXPECT_EQ(server->conversations().size(), 4u);  // read; read, write; read
    // No backup for a printer that was not written to.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(backups),
                            std::filesystem::directory_iterator()),
              1);
}

// Every fleet command gives the same JSON shape; messages stay off the output.
TEST_F(PansetctlScripting, EveryFleetCommandGivesItsResultsAsJson) {
    auto good = serve("127.0.16.10");
    const std::string office = file();
    struct Case {
        std::vector<std::string> args;
        std::string command;
        std::string result;
        int status;
    };
    // For diff the first printer's own status is 1 (it differs), yet the document and exit status
    // are 3 because the second target cannot be reached.
    const Case cases[] = {
        {{"apply", office, "--verify"}, "apply", "verified", 0},
        {{"default"}, "default", "defaulted", 0},
        {{"print-list"}, "print-list", "list printed", 0},
        {{"read"}, "read", "ok", 0},
        {{"diff", office}, "diff", "differs in 1 items", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"lan:127.0.16.10", "lan:127.0.16.11:1", "--format", "json"});
        const auto run = runCliQuick(args);
        // Parsing throws if anything but the JSON document reached standard output, so this line
        // is itself a check that messages stayed on the error stream.
        const auto document = nlohmann::json::parse(run.out);  // nothing else on the output
        EXPECT_EQ(document["schema"], 1);
        EXPECT_EQ(document["command"], c.command);
        EXPECT_EQ(document["status"], 3);  // the second printer is not there
        EXPECT_EQ(run.code, 3);
        ASSERT_EQ(document["printers"].size(), 2u);
        EXPECT_EQ(document["printers"][0]["target"], "lan:127.0.16.10");
        EXPECT_EQ(document["printers"][0]["result"], c.result);
        EXPECT_EQ(document["printers"][0]["status"], c.status);
        EXPECT_EQ(document["printers"][0]["model"], "PANSETA2");
        EXPECT_EQ(document["printers"][1]["result"], "unreachable");
        EXPECT_THAT(std::string(document["printers"][1]["reason"]), HasSubstr("No response"));
        // The messages went to the error stream, one line per printer as it ended.
        EXPECT_THAT(run.err, HasSubstr("lan:127.0.16.11:1: unreachable\n"));
    }
}

// Targets from a list (a file, or standard input with "-"); the same
// printer named twice is talked to once.
TEST_F(PansetctlScripting, TargetListsAndTheSamePrinterOnce) {
    auto one = serve("127.0.16.20");
    auto two = serve("127.0.16.21");
    const std::string list = dir.path("printers.txt");
    {
        std::ofstream out(list);
        out << "# the office\nlan:127.0.16.20  TR5100Ace office\n\nlan:127.0.16.21:9100\n";
    }
    const auto fromFile =
        runCliQuick({"print-list", "lan:127.0.16.21", "--targets-from", list, "--format", "json"});
    EXPECT_EQ(fromFile.code, 0) << fromFile.err;
    EXPECT_EQ(nlohmann::json::parse(fromFile.out)["printers"].size(), 2u);
    // Two conversations per printer: one read and one list. Three would mean the duplicate had
    // been talked to twice.
    EXPECT_EQ(one->conversations().size(), 2u);  // read, list
    EXPECT_EQ(two->conversations().size(), 2u);

    // Both input lines name the same printer, with and without :9100. The count rising from 2 to 3
    // shows it was read once.
    const auto fromInput =
        runCliQuick({"read", "--targets-from", "-"}, "lan:127.0.16.20\nlan:127.0.16.20:9100\n");
    EXPECT_EQ(fromInput.code, 0) << fromInput.err;
    EXPECT_EQ(one->conversations().size(), 3u);

    // A list that cannot be opened is a usage error (2), not an unreachable printer.
    const auto missing = runCliQuick({"read", "--targets-from", dir.path("none.txt")});
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.err, HasSubstr("the target list cannot be read"));
}

// --quiet tells only of printers that failed or differ, with their messages;
// the results on the output are the same.
TEST_F(PansetctlScripting, QuietTellsOnlyOfPrintersThatFailedOrDiffer) {
    auto good = serve("127.0.16.40");
    const std::string office = file();
    struct Case {
        std::vector<std::string> args;  // to a printer that answers and one that does not
        std::string told;               // on the error stream
        std::string untold;             // not on it ("": nothing to leave out)
    };
    // In the diff case the answering printer differs, so it is told even with --quiet. Nothing is
    // left to exclude there, hence the empty `untold`.
    const Case cases[] = {
        {{"read"}, "lan:127.0.16.41:1: not read: No response", "lan:127.0.16.40"},
        {{"diff", office}, "lan:127.0.16.40: differs in 1 items", ""},
        {{"apply", office, "--verify"}, "lan:127.0.16.41:1: unreachable", "lan:127.0.16.40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"lan:127.0.16.40", "lan:127.0.16.41:1"});
        const auto loud = runCliQuick(args);
        args.push_back("--quiet");
        const auto quiet = runCliQuick(args);
        // --quiet may thin the error stream only. The exit code and the results on the output must
        // match the loud run.
        EXPECT_EQ(quiet.code, loud.code) << quiet.err;
        EXPECT_THAT(quiet.err, HasSubstr(c.told));
        if (!c.untold.empty()) {
            EXPECT_THAT(quiet.err, Not(HasSubstr(c.untold)));
        }
        EXPECT_THAT(loud.err, HasSubstr("lan:127.0.16.40: "));
        EXPECT_THAT(quiet.out, HasSubstr("lan:127.0.16.40"));
    }
    auto other = serve("127.0.16.42");
    // With every printer answering and nothing differing, --quiet leaves the error stream empty.
    const auto allGood = runCliQuick({"read", "lan:127.0.16.40", "lan:127.0.16.42", "--quiet"});
    EXPECT_EQ(allGood.code, 0);
    EXPECT_THAT(allGood.err, testing::IsEmpty());
}

TEST_F(PansetctlScripting, BoundsAreNeverShorterThanTheProgramsAndRetriesWaitForAPrinter) {
    // A bound shorter than the program's own minimum is refused with status 2, before any printer
    // is tried.
    const auto tooShort = runCliQuick({"read", "lan:127.0.16.30", "--timeout", "1"});
    EXPECT_EQ(tooShort.code, 2);
    EXPECT_THAT(tooShort.err, HasSubstr("--timeout must be at least"));

    // The first try finds a port that closes the connection at once; the
    // print server comes up only then.
    std::unique_ptr<TcpPrintServer> late;
    // The first try connects to this bare listener and is closed at once. Only after that does the
    // real server take the address, so success depends on a retry.
    const int first = closingListener("127.0.16.31");
    ASSERT_GE(first, 0);
    // Waits up to 20 seconds for the first connection, closes it, frees the port and then starts
    // the server. `late` is owned outside the thread, so the server outlives it until the test
    // ends.
    std::thread starter([&] {
        pollfd ready{first, POLLIN, 0};
        if (poll(&ready, 1, 20000) == 1) close(accept(first, nullptr, nullptr));
        close(first);
        late = serve("127.0.16.31");
    });
    const auto run = runCliQuick(
        {"read", "lan:127.0.16.31", "lan:127.0.16.32:1", "--retries", "2", "--format", "json"});
    // The thread is joined before the output is checked, so `late` has been assigned.
    starter.join();
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["printers"][0]["result"], "ok") << run.err;
    EXPECT_EQ(document["printers"][1]["result"], "unreachable");
    // The first printer succeeds on its second try and uses one retry. The dead port-1 target uses
    // both, giving "2 of 2", and is then reported unreachable.
    EXPECT_THAT(run.err, HasSubstr("lan:127.0.16.31: trying again (1 of 2)"));
    EXPECT_THAT(run.err, HasSubstr("lan:127.0.16.32:1: trying again (2 of 2)"));
}

TEST_F(PansetctlScripting, SetNamesWhatANewEmulationReset) {
    SettingValues values = a2.catalogue->defaults();
    // FONT is given a non-default value, so a reset by the new emulation is visible.
    values[indexOf(a2, PageId::Menu1, "FONT")] = 5;
    const std::string office = dir.write("office.a2f", values);
    const auto run = runCliQuick({"set", office, "MENU1.EMULATE=XL24E", "--format", "json"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("reset by the new emulation: MENU1.FONT"));
    const auto document = nlohmann::json::parse(run.out);
    bool emulate = false, font = false;
    for (const auto& item : document["items"]) {
        // Both flags start false, so a missing item fails the test. EMULATE must be present and
        // not marked reset, since it was set directly; FONT must be marked reset.
        if (item["item"] == "MENU1.EMULATE") emulate = !item["reset"].get<bool>();
        if (item["item"] == "MENU1.FONT") font = item["reset"].get<bool>();
    }
    EXPECT_TRUE(emulate);
    EXPECT_TRUE(font);
}

}  // namespace
}  // namespace panset

namespace panset {
namespace {

// Values as a user types them, and a misspelt item, against one file.
TEST_F(PansetctlScripting, ValuesAsTypedAndSuggestionsForItems) {
    struct Case {
        std::string assignment;
        int code;
        std::string item;      // PAGE, NAME of the item that must change (code 0)
        std::string expected;  // the option text it then holds, or the message
    };
    // Typed values are matched without regard to case or repeated spaces, and "17cpi" is taken as
    // "17 CPI". A bare "17" is refused with the list of allowed values, and an item given without
    // its page still gets a suggestion.
    const Case cases[] = {
        {"MENU1.PITCH=17cpi", 0, "PITCH", "17 CPI"},
        {"menu1.pitch=Prop  Sp", 0, "PITCH", "PROP SP"},
        {"MENU1.FNT=OCR-B", 2, "", "unknown item \"MENU1.FNT\"; did you mean MENU1.FONT?"},
        {"LOKC=ALL", 2, "", "did you mean CONFIG.LOCK?"},
        {"MENU1.PITCH=17", 2, "", "\"17\" is not a value of MENU1.PITCH; allowed: 2.5CPI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // The file is rewritten to defaults on every pass, so no case sees an earlier case's
        // change.
        const std::string office = dir.write("typed.a2f", a2.catalogue->defaults());
        const auto run = runCliQuick({"show", office, "--format", "json"});
        const auto before = nlohmann::json::parse(run.out);
        const auto set = runCliQuick({"set", office, c.assignment});
        EXPECT_EQ(set.code, c.code) << set.err;
        if (c.code != 0) {
            EXPECT_THAT(set.err, HasSubstr(c.expected));
            // A refused assignment must leave the file exactly as it was.
            EXPECT_EQ(dir.read("typed.a2f"), a2.catalogue->defaults());
            continue;
        }
        const auto after =
            nlohmann::json::parse(runCliQuick({"show", office, "--format", "json"}).out);
        // Every case that succeeds is a MENU1 item, so `item` holds only the name. The next line
        // checks that the value really moved from its default.
        EXPECT_EQ(after["items"]["MENU1"][c.item], c.expected);
        EXPECT_NE(before["items"]["MENU1"][c.item], after["items"]["MENU1"][c.item]);
    }
}

}  // namespace
}  // namespace panset

namespace panset {
namespace {

// The JSON that show prints is a settings document that diff and apply take.
TEST_F(PansetctlScripting, AShownDocumentIsTakenBackWithTheSameChecks) {
    SettingValues values = a2.catalogue->defaults();
    // Emulation is set first because, per the comment, the menu's value lists follow it. FONT's
    // allowed values, and which of them the document may hold, therefore depend on this choice.
    values[0] = 2;  // MENU1.EMULATE ESC/P2: the menu's lists follow it
    values[indexOf(a2, PageId::Menu1, "FONT")] = 3;
    values[lock] = 2;
    const std::string office = dir.write("office.a2c", values);
    const auto shown = runCliQuick({"show", office, "--format", "json"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const nlohmann::json document = nlohmann::json::parse(shown.out);
    // The temporary stream is flushed and closed at the end of its statement, before the path is
    // returned and read.
    auto write = [&](const std::string& name, const nlohmann::json& content) {
        std::ofstream(dir.path(name)) << content.dump(2);
        return dir.path(name);
    };

    const auto same = runCliQuick({"diff", write("office.json", document), office});
    EXPECT_EQ(same.code, 0) << same.err;
    // A document shown from the file and diffed against that same file gives status 0 and no
    // output at all.
    EXPECT_EQ(same.out, "");

    nlohmann::json edited = document;
    edited["items"]["CONFIG"]["LOCK"] = "setup";  // as a person types it
    const auto changed = runCliQuick({"diff", write("edited.json", edited), office});
    EXPECT_EQ(changed.code, 1) << changed.err;
    // The line gives page, item, then the first document's value and the file's: lowercase "setup"
    // was accepted and shown as SETUP, against the file's ALL.
    EXPECT_EQ(changed.out, "CONFIG    LOCK     SETUP    ALL\n");

    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"an item left out", [](nlohmann::json& d) { d["items"]["CONFIG"].erase("LOCK"); },
         "CONFIG.LOCK has no value"},
        {"a value of no list", [](nlohmann::json& d) { d["items"]["CONFIG"]["LOCK"] = "NEVER"; },
         "CONFIG.LOCK \"NEVER\" is not one of its values"},
        {"a value of another emulation",
         [](nlohmann::json& d) { d["items"]["MENU1"]["FONT"] = "DOWNLD1"; },
         "MENU1.FONT \"DOWNLD1\" is not one of its values"},
        {"no model", [](nlohmann::json& d) { d.erase("model"); }, "the document names no model"},
        {"not JSON", nullptr, "not a settings document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json spoilt = document;
        std::string path;
        if (c.spoil) {
            c.spoil(spoilt);
            path = write("spoilt.json", spoilt);
        } else {
            // Plain text rather than JSON, to test the parser's refusal.
            std::ofstream(dir.path("spoilt.json")) << "MENU1 EMULATE ESC/P2\n";
            path = dir.path("spoilt.json");
        }
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"diff", path, office},
              std::vector<std::string>{"apply", path, "lan:127.0.16.99", "--check"}}) {
            const auto run = runCliQuick(args);
            EXPECT_EQ(run.code, 2) << args[0];
            EXPECT_THAT(run.err, HasSubstr(c.message)) << args[0];
            EXPECT_EQ(run.out, "") << args[0];
        }
    }
}

}  // namespace
}  // namespace panset
