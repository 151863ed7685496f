// pansetctl as a process of its own: interrupted, terminated, writing into
// a pipe nobody reads, short of descriptors or threads. The simulated
// printers live in the test process; the addresses 127.0.14.x are this
// file's. These runs keep the protocol's real pauses.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/printer_jobs.h"
#include "cli/socket_calls.h"
#include "link/panel_language.h"
#include "tests/cli/support/cli_run.h"
#include "tools/simprinters/tcp_print_server.h"

extern char** environ;

namespace panset {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::CliDir;
using testing_support::indexOf;

// The program started with its output in files (or stdout on `stdoutFd`).
class Child {
  public:
    Child(const std::vector<std::string>& args, const std::string& outPath,
          const std::string& errPath, int stdoutFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> all{PANSETCTL_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, PANSETCTL_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    void signal(int number) const { kill(pid_, number); }
    // The exit status, or 128 + the signal that ended it.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid_ = -1;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::unique_ptr<TcpPrintServer>> fleet(int first, int count) {
    std::vector<std::unique_ptr<TcpPrintServer>> servers;
    for (int i = 0; i < count; ++i) {
        TcpServerOptions options;
        options.address = "127.0.14." + std::to_string(first + i);
        servers.push_back(
            std::make_unique<TcpPrintServer>(profilePanseta2(), SimulatorOptions{}, options));
        EXPECT_TRUE(servers.back()->listening()) << options.address;
    }
    return servers;
}

TEST(PansetctlProcess, ASignalStartsNoNewPrinterAndClosesTheRunningConversations) {
    struct Case {
        int signal;
        int status;
        int first;  // the fleet's first address
    };
    const Case cases[] = {{SIGINT, 130, 10}, {SIGTERM, 143, 20}};
    const ModelProfile& a2 = profilePanseta2();
    CliDir dir;
    SettingValues values = a2.catalogue->defaults();
    values[indexOf(a2, PageId::Config, "LOCK")] = 2;
    const std::string file = dir.write("office.a2f", values);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        auto servers = fleet(c.first, 6);
        std::vector<std::string> args{"apply", file, "--verify", "--jobs", "3"};
        for (int i = 0; i < 6; ++i) args.push_back("lan:127.0.14." + std::to_string(c.first + i));
        Child child(args, dir.path("out"), dir.path("err"));
        ASSERT_TRUE(child.started());
        // Mid-way through the first three printers' start-up reads.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        child.signal(c.signal);
        EXPECT_EQ(child.wait(), c.status);
        const std::string out = slurp(dir.path("out"));
        const std::string err = slurp(dir.path("err"));
        EXPECT_THAT(err, HasSubstr("pansetctl: stopped"));
        // The summary is there, with every printer in it.
        EXPECT_THAT(out, HasSubstr("TARGET"));
        for (int i = 0; i < 6; ++i) {
            const auto& server = servers[static_cast<std::size_t>(i)];
            const auto conversations = server->conversations();
            if (i < 3) {
                EXPECT_FALSE(conversations.empty()) << i;
            } else {
                // Never started.
                EXPECT_TRUE(conversations.empty()) << i;
                EXPECT_THAT(out, HasSubstr("lan:127.0.14." + std::to_string(c.first + i) +
                                           "  not started"));
            }
            for (const std::string& conversation : conversations) {
                EXPECT_TRUE(endsWith(conversation, kExitToken)) << i;
            }
            EXPECT_EQ(server->withPrinter([](PrinterSimulator& p) { return p.saves; }), 0) << i;
        }
    }
}

TEST(PansetctlProcess, ASecondSignalEndsTheRunAtOnce) {
    auto servers = fleet(30, 2);
    CliDir dir;
    Child child({"print-list", "lan:127.0.14.30", "lan:127.0.14.31"}, dir.path("out"),
                dir.path("err"));
    ASSERT_TRUE(child.started());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    child.signal(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    child.signal(SIGINT);
    EXPECT_EQ(child.wait(), 130);
    // Ended before the summary.
    EXPECT_THAT(slurp(dir.path("out")), Not(HasSubstr("TARGET")));
}

TEST(PansetctlProcess, AClosedOutputPipeStopsTheRunWithoutDying) {
    auto servers = fleet(40, 1);
    CliDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    close(pipeFds[0]);  // nobody reads
    // The first printer cannot be reached, and the line saying so cannot be
    // written: the second printer is never started.
    Child child({"print-list", "--jobs", "1", "lan:127.0.14.49:1", "lan:127.0.14.40"},
                dir.path("out"), dir.path("err"), pipeFds[1]);
    close(pipeFds[1]);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(), 2);
    EXPECT_THAT(slurp(dir.path("err")), HasSubstr("cannot write the output"));
    EXPECT_TRUE(servers[0]->conversations().empty());
}

TEST(PansetctlProcess, AFullOutputDeviceIsAWriteError) {
    CliDir dir;
    const std::string file = dir.write("office.a2f", profilePanseta2().catalogue->defaults());
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    Child child({"show", file}, dir.path("out"), dir.path("err"), full);
    close(full);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(), 2);
    EXPECT_THAT(slurp(dir.path("err")), HasSubstr("cannot write the output"));
}

TEST(PansetctlProcess, NoDescriptorLeftIsToldApartFromOtherFailures) {
    // In a child of this test, with no descriptor to spare. The sanitizers'
    // own checks need descriptors, so the socket call is asked directly.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(report[0]);
        const int lowest = dup(0);
        close(lowest);
        const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        setrlimit(RLIMIT_NOFILE, &limit);
        bool noDescriptor = false;
        const bool none = cli::sockets::openNonBlocking(noDescriptor) == cli::sockets::kNoSocket;
        const char said = none && noDescriptor ? 'y' : 'n';
        if (write(report[1], &said, 1) < 0) _exit(1);
        _exit(0);
    }
    close(report[1]);
    char said = 0;
    EXPECT_EQ(read(report[0], &said, 1), 1);
    close(report[0]);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(said, 'y');
    bool noDescriptor = true;
    const cli::sockets::Socket s = cli::sockets::openNonBlocking(noDescriptor);
    EXPECT_NE(s, cli::sockets::kNoSocket);
    EXPECT_FALSE(noDescriptor);
    cli::sockets::close(s);
}

// A worker thread that cannot be had costs parallelism, never the run.
TEST(PansetctlFleet, RunsWithTheWorkersItCanHave) {
    struct Case {
        const char* name;
        int threadsGranted;
    };
    const Case cases[] = {{"no thread at all", 0}, {"one thread of four", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cli::Target> targets(7);
        for (std::size_t i = 0; i < targets.size(); ++i) targets[i].text = std::to_string(i);
        int granted = 0;
        const cli::WorkerStarter starter = [&](std::function<void()> work) {
            if (granted++ >= c.threadsGranted) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::thread(std::move(work));
        };
        const auto report = cli::runFleet(
            targets, 4,
            [](const cli::Target& target, const cli::LineSink&) {
                cli::JobResult result;
                result.summary = "done " + target.text;
                return result;
            },
            [](const std::string&) {}, nullptr, starter);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(report.results[i].summary, "done " + std::to_string(i));
            EXPECT_EQ(report.results[i].status, cli::kOk);
        }
    }
}

}  // namespace
}  // namespace panset

namespace panset {
namespace {

// A fleet larger than the descriptors or threads the process may have is
// refused up front, unless the limit can be raised.
TEST(PansetctlProcess, DescriptorsAndThreadsForAFleetAreCheckedUpFront) {
    struct Case {
        const char* limit;  // the shell's ulimit options
        const char* user;   // runs the program as this user ("" the test's)
        int status;
        const char* says;
    };
    const std::string nobody = testing_support::testsRunAsRoot()
                                   ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                                   : "";
    const Case cases[] = {
        {"-n 64", "", 2, "100 printers at once need 132 file descriptors"},
        // Raised to the hard limit: every printer is tried, and each is reported.
        {"-Sn 64; ulimit -Hn 4096", "", 3, "lan:127.0.14.71:1: "},
        // Threads count against the user's processes (not root's); a
        // hundred printers run on a thread per processor, not one each.
        {"-p 4", nobody.c_str(), 2, " threads, and this user may have 4 processes"},
        {"-Sp 4; ulimit -Hp 400", nobody.c_str(), 3, "lan:127.0.14.71:1: "},
        {"-p 40", nobody.c_str(), 3, "lan:127.0.14.71:1: "},
    };
    CliDir dir;
    std::string targets;
    for (int i = 0; i < 100; ++i) targets += " lan:127.0.14.71:1";
    for (int i = 0; i < 99; ++i) targets += " lan:127.0.14." + std::to_string(100 + i) + ":1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const std::string command = std::string("ulimit ") + c.limit + "; exec " + c.user +
                                    PANSETCTL_PATH + " print-list --jobs 100" + targets + " >" +
                                    dir.path("out") + " 2>" + dir.path("err");
        const int status = std::system(("sh -c '" + command + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string err = slurp(dir.path("err"));
        EXPECT_THAT(err, HasSubstr(c.says));
        if (c.status == 2) {
            EXPECT_THAT(err, HasSubstr("100 printers at once need "));
        }
        if (c.status == 3) {
            EXPECT_THAT(err, Not(HasSubstr("at once need")));
            // A line per printer's message and result, each whole although
            // a hundred threads write them at once.
            std::istringstream lines(err);
            std::string line;
            int results = 0;
            while (std::getline(lines, line)) {
                EXPECT_THAT(line,
                            testing::MatchesRegex("lan:127\\.0\\.14\\.[0-9]+:1: [^:]*(: .*)?"));
                results += line.size() > 13 && line.substr(line.size() - 13) == ": unreachable";
            }
            EXPECT_EQ(results, 100);
        }
    }
}

}  // namespace
}  // namespace panset
