// pansetctl with cups:QUEUE targets against a CUPS scheduler of the test's
// own (Debian's cupsd on a free port of 127.0.0.1, queues added with
// lpadmin), and the printers behind the queues' device URIs: a print server
// stand-in for socket:// and a pseudo-terminal for a device file. The
// protocol's pauses are cut (runCliQuick). The addresses 127.0.15.20-49
// are this file's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/setting_views.h"
#include "link/panel_language.h"
#include "tests/cli/support/cli_run.h"
#include "tests/cli/support/device_print_server.h"
#include "tests/cli/support/private_cupsd.h"
#include "tools/simprinters/tcp_print_server.h"

namespace panset {
namespace {

using testing::HasSubstr;
using testing_support::CliDir;
using testing_support::DevicePrintServer;
using testing_support::indexOf;
using testing_support::PrivateCupsd;
using testing_support::runCliQuick;
using testing_support::ScopedEnvironment;
using testing_support::ToolRun;

std::unique_ptr<TcpPrintServer> serveAt(const std::string& address, int port = 9100,
                                        SimulatorOptions simulator = {}) {
    TcpServerOptions options;
    options.address = address;
    options.port = port;
    auto server =
        std::make_unique<TcpPrintServer>(profilePanseta2(), std::move(simulator), options);
    EXPECT_TRUE(server->listening()) << address;
    return server;
}

// Either stand-in behind a queue, as the checks see it.
struct QueuePrinter {
    std::unique_ptr<TcpPrintServer> lan;
    std::unique_ptr<DevicePrintServer> device;

    template <typename F>
    auto with(F f) {
        return lan ? lan->withPrinter(f) : device->withPrinter(f);
    }
    std::vector<std::string> conversations() {
        return lan ? lan->conversations() : device->conversations();
    }
};

class PansetctlCups : public ::testing::Test {
  protected:
    void SetUp() override {
        // No scheduler is a failure of the test, never a reason to skip it.
        ASSERT_TRUE(cupsd.started())
            << "the test's own CUPS scheduler did not start: " << cupsd.failure();
    }
    // An enabled queue with `uri` as its device and no driver.
    void addQueue(const std::string& name, const std::string& uri) {
        const ToolRun run = cupsd.tool("lpadmin", {"-p", name, "-v", uri, "-E"});
        ASSERT_EQ(run.code, 0) << "lpadmin -p " << name << " -v " << uri << ": " << run.output;
    }
    void holdAJobIn(const std::string& queue) {
        const std::string job = dir.write("job.txt", SettingValues{'h', 'i', '\n'});
        const ToolRun run = cupsd.tool("lp", {"-d", queue, "-H", "hold", job});
        ASSERT_EQ(run.code, 0) << run.output;
    }
    void stop(const std::string& queue, const std::string& reason) {
        const ToolRun run = cupsd.tool(
            "cupsdisable", reason.empty() ? std::vector<std::string>{queue}
                                          : std::vector<std::string>{"-r", reason, queue});
        ASSERT_EQ(run.code, 0) << run.output;
    }

    PrivateCupsd cupsd;
    ScopedEnvironment server{"CUPS_SERVER", cupsd.server()};
    CliDir dir;
    const ModelProfile& a2 = profilePanseta2();
    const int lock = indexOf(a2, PageId::Config, "LOCK");
    const int font = indexOf(a2, PageId::Menu1, "FONT");
};

// A queue whose device is ours is read and written as the lan: or device:
// target its URI names: the values come from the printer behind it, and
// the printer receives the bytes of the same command on a lan: target.
TEST_F(PansetctlCups, AQueueIsReachedByTheWayItsDeviceUriNames) {
    struct Way {
        const char* queue;
        const char* scheme;  // socket: a print server; parallel or file: a device file
    };
    const Way ways[] = {{"office", "socket"}, {"attached", "parallel"}, {"filed", "file"}};
    SettingValues file = a2.catalogue->defaults();
    file[lock] = 2;
    file[font] = 6;
    const std::string settings = dir.write("clone.a2f", file);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.queue);
        QueuePrinter printer;
        std::string uri;
        if (std::string(way.scheme) == "socket") {
            // A port of its own: the queue's port is the one taken.
            printer.lan = serveAt("127.0.15.20", 9101);
            uri = "socket://127.0.15.20:9101";
        } else {
            printer.device = std::make_unique<DevicePrintServer>(a2, SimulatorOptions{});
            ASSERT_TRUE(printer.device->ready());
            uri = std::string(way.scheme) + ":" + printer.device->devicePath();
        }
        ASSERT_NO_FATAL_FAILURE(addQueue(way.queue, uri));
        const SettingValues nvram = printer.with([&](PrinterSimulator& p) {
            p.nvram()[lock] = 1;
            return p.nvram();
        });
        const std::string target = std::string("cups:") + way.queue;

        const auto read = runCliQuick({"read", target, "-o", dir.path(way.queue)});
        ASSERT_EQ(read.code, 0) << read.err;
        SettingValues values;
        std::string error;
        ASSERT_TRUE(
            cli::readSettingFile(dir.path(std::string(way.queue) + ".a2f"), a2, values, error))
            << error;
        EXPECT_EQ(values, nvram);

        const auto apply = runCliQuick({"apply", settings, target, "--verify"});
        EXPECT_EQ(apply.code, 0) << apply.out << apply.err;
        EXPECT_THAT(apply.out, HasSubstr(target + " "));
        EXPECT_THAT(apply.out, HasSubstr("verified"));
        printer.with([&](PrinterSimulator& p) {
            EXPECT_EQ(p.saves, 1);
            EXPECT_EQ(p.nvram()[lock], 2);
            EXPECT_EQ(p.nvram()[font], 6);
            return 0;
        });

        // The same command on a lan: target, to a printer as this one was.
        auto reference = serveAt("127.0.15.21");
        reference->withPrinter([&](PrinterSimulator& p) { return p.nvram()[lock] = 1; });
        const auto byLan = runCliQuick({"apply", settings, "lan:127.0.15.21", "--verify"});
        EXPECT_EQ(byLan.code, 0) << byLan.out << byLan.err;
        std::vector<std::string> sent = printer.conversations();
        ASSERT_EQ(sent.size(), 4u);  // the read, then the apply's three
        sent.erase(sent.begin());
        EXPECT_EQ(sent, reference->conversations());
    }
}

// A queue that cannot take a conversation now is refused with the
// scheduler's reason or the programs' words (exit 3), a queue whose device
// is no way of ours with what to name instead (exit 2), before anything is
// sent to a printer.
TEST_F(PansetctlCups, QueuesThatCannotBeUsedAreRefusedWithTheirReasons) {
    auto heldPrinter = serveAt("127.0.15.22");
    auto stoppedPrinter = serveAt("127.0.15.23");
    ASSERT_NO_FATAL_FAILURE(addQueue("held", "socket://127.0.15.22"));
    ASSERT_NO_FATAL_FAILURE(holdAJobIn("held"));
    ASSERT_NO_FATAL_FAILURE(addQueue("stopped", "socket://127.0.15.23:9100"));
    ASSERT_NO_FATAL_FAILURE(stop("stopped", "out of paper"));
    ASSERT_NO_FATAL_FAILURE(addQueue("paused", "socket://127.0.15.23:9100"));
    ASSERT_NO_FATAL_FAILURE(stop("paused", ""));  // the scheduler gives its own reason
    ASSERT_NO_FATAL_FAILURE(addQueue("ipp", "ipp://127.0.15.24/ipp/print"));
    ASSERT_NO_FATAL_FAILURE(addQueue("usb", "usb://Korvent/TR5100?serial=42"));
    ASSERT_NO_FATAL_FAILURE(addQueue("serial", "serial:/dev/ttyS0?baud=9600"));
    ASSERT_NO_FATAL_FAILURE(addQueue("tofile", "file:" + dir.path("out.prn")));

    struct Case {
        const char* target;
        int code;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"cups:held",
         3,
         {"not used: Print Job is remained in Spool. Complete the printing of print job",
          "(1 job in the queue \"held\")"}},
        {"cups:stopped", 3, {"not used: the queue \"stopped\" is stopped: out of paper"}},
        {"cups:paused", 3, {"the queue \"paused\" is stopped: Paused"}},
        {"cups:ipp",
         2,
         {"\"cups:ipp\": its device (ipp://127.0.15.24/ipp/print) is an IPP printer",
          "lan:127.0.15.24"}},
        {"cups:usb",
         2,
         {"its device (usb://Korvent/TR5100?serial=42) names the printer, not its device file",
          "device:/dev/usb/lpN"}},
        {"cups:serial", 2, {"is a serial line", "device:/dev/ttyS0"}},
        {"cups:tofile", 2, {"is a file, not a printer"}},
        {"cups:nosuch",
         2,
         {"no queue \"nosuch\" in the print system (CUPS at " + cupsd.server() + ")",
          "its queues: held, ipp, paused, serial, stopped, tofile, usb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto run = runCliQuick({"read", c.target});
        EXPECT_EQ(run.code, c.code) << run.err;
        for (const std::string& said : c.said) EXPECT_THAT(run.err, HasSubstr(said));
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(heldPrinter->connections(), 0);
    EXPECT_EQ(stoppedPrinter->connections(), 0);

    // A scheduler that does not answer leaves the printer unreached.
    ScopedEnvironment gone{"CUPS_SERVER", "127.0.15.25:631"};
    const auto run = runCliQuick({"read", "cups:held"});
    EXPECT_EQ(run.code, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("the print system (CUPS at 127.0.15.25:631) does not answer"));
}

// In a fleet, a queue that is busy or stopped fails alone; the others are
// written.
TEST_F(PansetctlCups, ABusyQueueFailsOnlyItsOwnPrinter) {
    auto office = serveAt("127.0.15.26");
    auto held = serveAt("127.0.15.27");
    ASSERT_NO_FATAL_FAILURE(addQueue("office", "socket://127.0.15.26"));
    ASSERT_NO_FATAL_FAILURE(addQueue("held", "socket://127.0.15.27"));
    ASSERT_NO_FATAL_FAILURE(holdAJobIn("held"));
    SettingValues values = a2.catalogue->defaults();
    values[indexOf(a2, PageId::Config, "LOCK")] = 1;  // something to write
    const std::string settings = dir.write("office.a2f", values);

    const auto run = runCliQuick({"apply", settings, "cups:held", "cups:office"});
    EXPECT_EQ(run.code, 3) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr("cups:held: not used: Print Job is remained in Spool."));
    EXPECT_THAT(run.out, HasSubstr("\ncups:held    not ready"));
    EXPECT_THAT(run.out, HasSubstr("\ncups:office  written"));
    EXPECT_EQ(office->withPrinter([](PrinterSimulator& p) { return p.saves; }), 1);
    EXPECT_EQ(held->connections(), 0);
}

// `targets` lists the queues that lead to a printer of ours, one per line
// with the target first, and that first field feeds the other commands.
TEST_F(PansetctlCups, TargetsListsTheQueuesThatLeadToOurPrinters) {
    const auto none = runCliQuick({"targets"});
    EXPECT_EQ(none.code, 0) << none.err;
    EXPECT_EQ(none.out, "");

    auto office = serveAt("127.0.15.28");
    DevicePrintServer attached(a2, {});
    ASSERT_TRUE(attached.ready());
    ASSERT_NO_FATAL_FAILURE(addQueue("office", "socket://127.0.15.28:9100"));
    ASSERT_NO_FATAL_FAILURE(addQueue("attached", "parallel:" + attached.devicePath()));
    ASSERT_NO_FATAL_FAILURE(addQueue("ipp", "ipp://127.0.15.30/ipp/print"));
    ASSERT_NO_FATAL_FAILURE(addQueue("usb", "usb://Korvent/TR5100?serial=42"));

    const auto table = runCliQuick({"targets"});
    EXPECT_EQ(table.code, 0) << table.err;
    EXPECT_EQ(table.out, "cups:attached\tparallel:" + attached.devicePath() +
                             "\ncups:office\tsocket://127.0.15.28:9100\n");

    const auto json = runCliQuick({"targets", "--format", "json"});
    EXPECT_EQ(json.code, 0) << json.err;
    const nlohmann::json listed = nlohmann::json::parse(json.out);
    EXPECT_EQ(listed,
              (nlohmann::json::array(
                  {{{"target", "cups:attached"}, {"device", "parallel:" + attached.devicePath()}},
                   {{"target", "cups:office"}, {"device", "socket://127.0.15.28:9100"}}})));

    // pansetctl targets | cut -f1, one line fed to a command.
    std::istringstream lines(table.out);
    std::string line;
    std::vector<std::string> listedTargets;
    while (std::getline(lines, line)) listedTargets.push_back(line.substr(0, line.find('\t')));
    ASSERT_EQ(listedTargets.size(), 2u);
    const auto read = runCliQuick({"read", listedTargets[1]});
    EXPECT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(office->connections(), 1);
}

}  // namespace
}  // namespace panset
