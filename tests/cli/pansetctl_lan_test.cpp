// pansetctl against simulated printers behind loopback TCP print servers,
// in real time: every conversation keeps the protocol's pauses, so each
// case takes ten seconds and more. The addresses 127.0.12.x are this file's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "files/setting_file.h"
#include "tests/cli/support/cli_run.h"
#include "tools/simprinters/tcp_print_server.h"
#include "tests/files/support/memory_host.h"

namespace panset {
namespace {

using testing::HasSubstr;
using testing_support::CliDir;
using testing_support::indexOf;
using testing_support::runCli;

std::unique_ptr<TcpPrintServer> serve(const ModelProfile& profile, SimulatorOptions simulator,
                                      const std::string& address, int port = 9100,
                                      bool silent = false, ConnectionGauge* gauge = nullptr) {
    // The server answers the given profile's simulator; `silent` makes it accept requests without
    // answering, and `gauge`, if given, is shared by all servers of a test to count concurrent
    // connections.
    auto server = std::make_unique<TcpPrintServer>(
        profile, std::move(simulator), TcpServerOptions{address, port, silent, 300000}, gauge);
    // A server that fails to listen is still returned, but the test fails with the address and
    // port.
    EXPECT_TRUE(server->listening()) << address << ":" << port;
    return server;
}

// The file the program writes with its Saving command for these values.
std::vector<std::uint8_t> programsFile(const ModelProfile& profile, PanelType panel,
                                       SettingValues values) {
    MemoryHost host;
    // The save dialog is answered with the name "saved", and `at` then throws if the save wrote no
    // file under that name.
    host.dialogAnswers.push_back("saved");
    SettingFileContext context{profile, panel, "", 0, 0, values};
    saveSettingFile(host, context);
    return host.files.at("saved");
}

TEST(PansetctlLan, ReadToFileAndBackWithShow) {
    const ModelProfile& a2 = profilePanseta2();
    SimulatorOptions options;
    options.panel = PanelType::Lcd;
    options.firmwareCode = "04D";
    auto server = serve(a2, options, "127.0.12.1", 9101);
    // withPrinter returns the lambda's result, here a copy of the NVRAM after the three edits, to
    // compare against the file `read` writes.
    const SettingValues nvram = server->withPrinter([&](PrinterSimulator& printer) {
        printer.nvram()[indexOf(a2, PageId::Menu1, "FONT")] = 12;     // N.SAN-B
        printer.nvram()[indexOf(a2, PageId::Adjust, "AMOUNT")] = 5;   // GAP-5, LCD only
        printer.nvram()[indexOf(a2, PageId::Config, "AUTO-PR")] = 0;  // firmware 04D has it
        return printer.nvram();
    });
    CliDir dir;

    // No --model: the printer's answer names the model; the LCD panel gives .a2c.
    const auto read = runCli({"read", "lan:127.0.12.1:9101", "-o", dir.path("backup")});
    ASSERT_EQ(read.code, 0) << read.err;
    // The file from `read` must match byte for byte the one the program's Saving command writes
    // for the same values and LCD panel.
    EXPECT_EQ(dir.read("backup.a2c"), programsFile(a2, PanelType::Lcd, nvram));

    const auto shown = runCli({"show", dir.path("backup.a2c")});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("MENU1     FONT     N.SAN-B\n"));
    EXPECT_THAT(shown.out, HasSubstr("ADJUST    AMOUNT   GAP-5\n"));
    EXPECT_THAT(shown.out, HasSubstr("CONFIG    AUTO-PR  ENABLE\n"));
}

TEST(PansetctlLan, DiffOfAFileAgainstAChangedPrinterOfAnotherModel) {
    const ModelProfile& b1 = profilePansetb1();
    auto server = serve(b1, {}, "127.0.12.2");
    const int lock = indexOf(b1, PageId::Config, "LOCK");
    // The lambda's return value is not used; only the change to LOCK matters.
    server->withPrinter([&](PrinterSimulator& printer) { return printer.nvram()[lock] = 1; });
    CliDir dir;
    const std::string file = dir.write("fleet.b1f", b1.catalogue->defaults());

    // The first guess of the model is wrong; the printer's answer corrects it.
    const auto diff = runCli({"diff", file, "lan:127.0.12.2"});
    EXPECT_EQ(diff.code, 1) << diff.err;
    EXPECT_EQ(diff.out, "CONFIG    LOCK     NONE     SETUP\n");
}

TEST(PansetctlLan, ApplyVerifyReportsTheLineThePrinterRefused) {
    const ModelProfile& a2 = profilePanseta2();
    const int font = indexOf(a2, PageId::Menu1, "FONT");
    const int lock = indexOf(a2, PageId::Config, "LOCK");
    SimulatorOptions options;
    // The simulated printer refuses the FONT item of a transfer, so `--verify` finds it unchanged.
    options.refusedTransferItem = font;
    auto server = serve(a2, options, "127.0.12.3");
    CliDir dir;
    SettingValues values = a2.catalogue->defaults();
    values[font] = 6;  // OCR-B
    values[lock] = 2;  // ALL
    const std::string file = dir.write("clone.a2f", values);

    const auto apply = runCli({"apply", file, "lan:127.0.12.3", "--verify"});
    EXPECT_EQ(apply.code, 1) << apply.err;
    EXPECT_THAT(
        apply.err,
        HasSubstr("lan:127.0.12.3: not taken: MENU1.FONT sent OCR-B, printer has COUR 10\n"));
    // The refused item makes apply exit 1, while the other change, LOCK, was taken and saved once.
    EXPECT_THAT(apply.out, HasSubstr("refused 1 item"));
    EXPECT_THAT(apply.err, testing::Not(HasSubstr("LOCK")));
    server->withPrinter([&](PrinterSimulator& printer) {
        EXPECT_EQ(printer.nvram()[lock], 2);
        EXPECT_EQ(printer.nvram()[font], 0);
        EXPECT_EQ(printer.saves, 1);
        return 0;
    });
}

TEST(PansetctlLan, AFileOfAnotherModelIsRefusedBeforeAnythingIsWritten) {
    auto server = serve(profilePansetb1(), {}, "127.0.12.4");
    CliDir dir;
    const std::string file = dir.write("a2.a2f", profilePanseta2().catalogue->defaults());
    const auto apply = runCli({"apply", file, "lan:127.0.12.4"});
    EXPECT_EQ(apply.code, 1);
    // The file's model is checked against the printer's answer before any item is sent, so nothing
    // is applied and nothing is saved.
    EXPECT_THAT(apply.err, HasSubstr("the printer answers model \"TR5300\", not a TR5100Ace"));
    server->withPrinter([&](PrinterSimulator& printer) {
        EXPECT_EQ(printer.saves, 0);
        EXPECT_TRUE(printer.appliedItems.empty());
        return 0;
    });
}

// The transfer stream leaves out an item whose byte is outside its list:
// the printer would keep its own value while the run reported success.
TEST(PansetctlLan, AFileWithValuesOutsideTheirListsIsRefusedBeforeAnyPrinterIsContacted) {
    const ModelProfile& a2 = profilePanseta2();
    auto server = serve(a2, {}, "127.0.12.6");
    CliDir dir;
    SettingValues oneBad = a2.catalogue->defaults();
    oneBad[indexOf(a2, PageId::Config, "LOCK")] = 200;
    struct Case {
        std::string name;
        SettingValues bytes;
        std::string message;
    };
    const Case cases[] = {
        {"blank.a2f", SettingValues(137, 0xFF),
         "137 items hold values outside their option lists: MENU1.EMULATE (255)"},
        {"one.a2f", oneBad,
         "1 item holds a value outside its option list: CONFIG.LOCK (200); nothing was sent"},
    };
    for (const Case& c : cases) {
        const auto apply = runCli({"apply", dir.write(c.name, c.bytes), "lan:127.0.12.6"});
        EXPECT_EQ(apply.code, 2) << c.name;
        EXPECT_THAT(apply.err, HasSubstr(c.message));
        EXPECT_EQ(apply.out, "");
    }
    // No connection was made for either file, so the value check runs before any printer is
    // contacted.
    EXPECT_EQ(server->connections(), 0);
}

TEST(PansetctlLan, AFleetOfSixteenFourAtATimeWithOneSilent) {
    ConnectionGauge gauge;
    std::vector<std::unique_ptr<TcpPrintServer>> servers;
    std::vector<std::string> args{"print-list", "--jobs", "4"};
    const int silent = 9;
    for (int i = 0; i < 16; ++i) {
        const std::string address = "127.0.12." + std::to_string(32 + i);
        // One printer of another model: the fleet takes it by its answer.
        const ModelProfile& profile = i == 3 ? profilePanseta1() : profilePanseta2();
        servers.push_back(serve(profile, {}, address, 9100, i == silent, &gauge));
        args.push_back("lan:" + address);
    }
    const auto run = runCli(args);
    // One printer without an answer makes the whole run end with status 3.
    EXPECT_EQ(run.code, 3);
    // `most` is the peak number of connections open at the same time, so the fleet never went
    // beyond `--jobs 4`.
    EXPECT_EQ(gauge.most.load(), 4);
    for (int i = 0; i < 16; ++i) {
        const std::string target = "lan:127.0.12." + std::to_string(32 + i);
        // Each answering printer printed its list once, and the silent one none.
        const int lists = servers[i]->withPrinter([](PrinterSimulator& p) { return p.lists; });
        EXPECT_EQ(lists, i == silent ? 0 : 1) << target;
        // The summary row of every printer.
        const std::string result = i == silent ? "no answer" : "list printed";
        EXPECT_THAT(run.out,
                    HasSubstr("\n" + target + std::string(17 - target.size(), ' ') + result))
            << target;
    }
    EXPECT_THAT(run.err, HasSubstr("lan:127.0.12.41: not read: the printer took the request and "
                                   "gave no answer"));
}

}  // namespace
}  // namespace panset
