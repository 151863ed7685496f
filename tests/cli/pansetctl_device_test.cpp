// pansetctl with device:PATH targets: a pseudo-terminal stands in for a
// printer's device file, the simulator behind its master side. The
// conversation over a device must be the LAN one, so the bytes a device run
// sends are compared with those of a lan: run against a print server
// stand-in. The protocol's pauses are cut (runCliQuick). The addresses
// 127.0.15.1-19 are this file's.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cli/setting_views.h"
#include "link/panel_language.h"
#include "tests/cli/support/cli_run.h"
#include "tests/cli/support/device_print_server.h"
#include "tools/simprinters/tcp_print_server.h"

namespace panset {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::CliDir;
using testing_support::CliRun;
using testing_support::DevicePrintServer;
using testing_support::indexOf;
using testing_support::runCliQuick;

std::unique_ptr<DevicePrintServer> attach(const ModelProfile& profile, SimulatorOptions simulator,
                                          AnswerOptions answers = {}) {
    auto device = std::make_unique<DevicePrintServer>(profile, std::move(simulator), answers);
    EXPECT_TRUE(device->ready()) << "no pseudo-terminal";
    return device;
}

bool endsWithExit(const std::string& conversation) {
    const std::string exit = kExitToken;
    return conversation.size() >= exit.size() &&
           conversation.compare(conversation.size() - exit.size(), exit.size(), exit) == 0;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PansetctlDevice, ReadGivesTheValuesInTheDevicesNvram) {
    const ModelProfile& a2 = profilePanseta2();
    SimulatorOptions lcd;
    lcd.panel = PanelType::Lcd;
    lcd.firmwareCode = "04D";
    auto device = attach(a2, lcd);
    const SettingValues nvram = device->withPrinter([&](PrinterSimulator& printer) {
        printer.nvram()[indexOf(a2, PageId::Menu1, "FONT")] = 12;
        printer.nvram()[indexOf(a2, PageId::Adjust, "AMOUNT")] = 5;
        printer.nvram()[indexOf(a2, PageId::Config, "LOCK")] = 2;
        return printer.nvram();
    });
    CliDir dir;
    // A name with "_", which separates the parts of a LAN port name: the
    // device is opened by its path, not by an address taken from a name.
    const std::string path = dir.path("usb_lp0");
    ASSERT_EQ(symlink(device->devicePath().c_str(), path.c_str()), 0);

    const auto read = runCliQuick({"read", "device:" + path, "-o", dir.path("backup")});
    ASSERT_EQ(read.code, 0) << read.err;
    SettingValues values;
    std::string error;
    ASSERT_TRUE(cli::readSettingFile(dir.path("backup.a2c"), a2, values, error)) << error;
    EXPECT_EQ(values, nvram);
    const auto conversations = device->conversations();
    ASSERT_EQ(conversations.size(), 1u);
    EXPECT_TRUE(endsWithExit(conversations[0]));
}

// The same command against identical printers, one on a device file and one
// behind a print server: the same bytes reach both, and both take the file.
TEST(PansetctlDevice, ApplyVerifySendsWhatALanRunSends) {
    const ModelProfile& b1 = profilePansetb1();
    const int lock = indexOf(b1, PageId::Config, "LOCK");
    const int font = indexOf(b1, PageId::Menu1, "FONT");
    CliDir dir;
    SettingValues values = b1.catalogue->defaults();
    values[lock] = 2;
    values[font] = 3;
    const std::string file = dir.write("fleet.b1f", values);

    auto device = attach(b1, {});
    TcpServerOptions lanOptions;
    lanOptions.address = "127.0.15.1";
    TcpPrintServer lan(b1, {}, lanOptions);
    ASSERT_TRUE(lan.listening());

    // No --model: the first guess is another model, the answer corrects it.
    const auto byDevice =
        runCliQuick({"apply", file, "device:" + device->devicePath(), "--verify"});
    const auto byLan = runCliQuick({"apply", file, "lan:127.0.15.1", "--verify"});
    EXPECT_EQ(byDevice.code, 0) << byDevice.out << byDevice.err;
    EXPECT_EQ(byLan.code, 0) << byLan.out << byLan.err;
    EXPECT_THAT(byDevice.out, HasSubstr("verified"));

    const auto sentToDevice = device->conversations();
    EXPECT_EQ(sentToDevice, lan.conversations());
    EXPECT_EQ(sentToDevice.size(), 3u);  // start-up read, transfer, read-back
    for (const std::string& conversation : sentToDevice) EXPECT_TRUE(endsWithExit(conversation));
    device->withPrinter([&](PrinterSimulator& printer) {
        EXPECT_EQ(printer.saves, 1);
        EXPECT_EQ(printer.nvram()[lock], 2);
        EXPECT_EQ(printer.nvram()[font], 3);
        return 0;
    });
}

// The answer checks of a LAN read hold over a device: nothing of a faulty
// answer is taken, and the device hears EXIT all the same.
TEST(PansetctlDevice, FaultyAnswersOverADeviceAreNamedAndNothingIsTaken) {
    struct Case {
        const char* name;
        AnswerOptions answers;
        std::size_t cutAnswer;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"answer in two parts", {false, AnswerFault::Split, 500, 0}, 0, 0, "MENU1"},
        {"silence",
         {true, AnswerFault::None, 0, 0},
         0,
         3,
         "the printer took the request and gave no answer"},
        {"garbage", {false, AnswerFault::Garbage, 0, 0}, 0, 3, "was not understood"},
        {"cut answer", {}, 2000, 3, "incomplete read: the printer's answer lacks"},
    };
    const ModelProfile& a2 = profilePanseta2();
    CliDir dir;
    const SettingValues kept(a2.catalogue->defaults().size(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorOptions printer;
        printer.cutAnswer = c.cutAnswer;
        auto device = attach(a2, printer, c.answers);
        const std::string backup = dir.write("backup.a2f", kept);
        const auto run = runCliQuick({"read", "device:" + device->devicePath(), "-o", backup});
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.code == 0) {
            EXPECT_EQ(dir.read("backup.a2f"), a2.catalogue->defaults());
        } else {
            EXPECT_THAT(run.err, HasSubstr(c.said));
            EXPECT_EQ(dir.read("backup.a2f"), kept);
        }
        const auto conversations = device->conversations();
        ASSERT_EQ(conversations.size(), 1u);
        EXPECT_TRUE(endsWithExit(conversations[0]));
    }
}

// pansetctl in a process of its own, as an unprivileged user when the test
// runs as root (root opens any device), with its output in files.
CliRun runUnprivileged(const std::vector<std::string>& args, const CliDir& dir) {
    const int out = open(dir.path("out").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(dir.path("err").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const passwd* nobody = getpwnam("nobody");
    std::vector<std::string> all{PANSETCTL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool drop = geteuid() == 0;
    if (out < 0 || err < 0 || (drop && nobody == nullptr)) return {-1, "", "no output files"};
    const uid_t uid = drop ? nobody->pw_uid : 0;
    const gid_t gid = drop ? nobody->pw_gid : 0;
    const pid_t child = fork();
    if (child == 0) {
        if (dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
        if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
            _exit(121);
        }
        execv(PANSETCTL_PATH, argv.data());
        _exit(122);
    }
    int status = -1;
    if (child > 0) waitpid(child, &status, 0);
    close(out);
    close(err);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {code, fileText(dir.path("out")), fileText(dir.path("err"))};
}

// A device file that cannot be opened is named with the reason, exit 3,
// and nothing reaches the printer. The busy device is a pseudo-terminal
// that another program holds in exclusive mode.
TEST(PansetctlDevice, ADeviceThatCannotBeOpenedIsNamedBeforeAnyConversation) {
    enum class Setup { None, NotPermitted, Busy };
    struct Case {
        const char* name;
        std::string path;  // empty: the pseudo-terminal's slave
        Setup setup;
        const char* summary;
        const char* reason;
    };
    CliDir dir;
    const std::string plainFile = dir.write("plain.prn", SettingValues(8, 0));
    const Case cases[] = {
        {"missing", dir.path("lp0"), Setup::None, "no such device", "no such device file"},
        {"a folder", dir.path(""), Setup::None, "not a device", "is a folder"},
        {"a plain file", plainFile, Setup::None, "not a device", "is not a printer's device file"},
        {"not permitted", "", Setup::NotPermitted, "not permitted",
         "cannot be opened for reading and writing: permission denied"},
        {"busy", "", Setup::Busy, "device busy", "is busy: another program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = attach(profilePanseta2(), {});
        const std::string path = c.path.empty() ? device->devicePath() : c.path;
        const std::string target = "device:" + path;
        int holder = -1;
        CliRun run;
        if (c.setup == Setup::None) {
            run = runCliQuick({"print-list", target});
        } else {
            // Only the owner may open the device; a busy one is open for all.
            ASSERT_EQ(chmod(path.c_str(), c.setup == Setup::Busy ? 0666
                                          : geteuid() == 0       ? 0600
                                                                 : 0),
                      0);
            if (c.setup == Setup::Busy) {
                holder = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
                ASSERT_GE(holder, 0);
                ASSERT_EQ(ioctl(holder, TIOCEXCL), 0);
            }
            run = runUnprivileged({"print-list", target}, dir);
        }
        if (holder >= 0) close(holder);
        EXPECT_EQ(run.code, 3) << run.out << run.err;
        EXPECT_THAT(run.err, HasSubstr(target + ": not read: " + path));
        EXPECT_THAT(run.err, HasSubstr(c.reason));
        EXPECT_THAT(run.out, HasSubstr(c.summary));
        EXPECT_THAT(run.out + run.err, Not(HasSubstr("No response")));
        EXPECT_TRUE(device->conversations().empty());
    }
}

}  // namespace
}  // namespace panset
