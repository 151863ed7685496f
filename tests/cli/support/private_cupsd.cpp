/*
 * Runs a private CUPS scheduler. It creates a temporary folder with its subfolders, picks a free
 * loopback port and writes two configuration files that keep every path inside the folder. It then
 * spawns cupsd in the foreground with its output in log/cupsd.out. The constructor polls the port
 * until cupsd answers, the process ends or kStartMs passes; started() and failure() report the
 * result. The destructor sends SIGTERM, waits up to kStopMs, then sends SIGKILL and removes the
 * folder. tool() runs CUPS commands against this server, and ScopedEnvironment sets a variable and
 * restores its old state when it ends.
 */
#include "tests/cli/support/private_cupsd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

extern char** environ;

namespace panset {
namespace testing_support {

namespace {

// These are the bounds, in milliseconds, on waiting for cupsd to answer at start and to exit at
// stop.
constexpr int kStartMs = 15000;
constexpr int kStopMs = 10000;
constexpr const char* kCupsd = "/usr/sbin/cupsd";

// A port of 127.0.0.1 that nothing listens on now.
int freePort() {
    // Binding to port 0 lets the kernel choose a port; this returns 0 if socket, bind or
    // getsockname fails.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (s >= 0) close(s);
    return port;
}

bool answers(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A connect that succeeds means something listens on the port; the connection is closed at
    // once.
    const bool connected =
        s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (s >= 0) close(s);
    return connected;
}

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs `argv` with its output in `outputPath`; the exit status, or -1.
int spawnAndWait(std::vector<std::string> argv, const std::string& outputPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is opened on the file first, then duplicated onto 2, so standard output and
    // error land in one file.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> pointers;
    // The pointers point into argv's own strings, so argv is taken by value and outlives the
    // spawn.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PrivateCupsd::PrivateCupsd() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pansetctl-cupsd-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        why_ = "no folder for the scheduler";
        return;
    }
    root_ = pattern;
    // The scheduler drops to its own user for some work: the folders are
    // readable by all, as it wants them, and written by the test's user.
    chmod(root_.c_str(), 0755);
    for (const char* folder : {"etc", "cache", "state", "log", "spool", "spool/tmp"}) {
        std::filesystem::create_directory(path(folder));
    }
    port_ = freePort();
    // Anyone may do anything: the scheduler listens on loopback only.
    writeText(path("etc/cupsd.conf"), "Listen " + server() + "\n" + R"(LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)");
    // Nothing outside the folder: printcap and certificates included.
    const std::pair<const char*, std::string> files[] = {
        {"ServerRoot", path("etc")},
        {"CacheDir", path("cache")},
        {"StateDir", path("state")},
        {"RequestRoot", path("spool")},
        {"TempDir", path("spool/tmp")},
        {"AccessLog", path("log/access_log")},
        {"ErrorLog", path("log/error_log")},
        {"PageLog", path("log/page_log")},
        {"Printcap", path("state/printcap")},
        {"FileDevice", "Yes"},
        {"Sandboxing", "Relaxed"},
    };
    std::string filesConf;
    // The parentheses make " " + value a std::string before it is appended to the const char*
    // directive, giving lines such as "CacheDir <root>/cache".
    for (const auto& [directive, value] : files) filesConf += directive + (" " + value) + "\n";
    writeText(path("etc/cups-files.conf"), filesConf);
    // This is checked after the files are written; failure() then reads logs that do not exist,
    // which gives empty text.
    if (access(kCupsd, X_OK) != 0) {
        why_ = std::string(kCupsd) + " is not installed (Debian's cups-daemon; scripts/setup.sh)";
        return;
    }
    std::vector<std::string> argv{
        kCupsd, "-f", "-c", path("etc/cupsd.conf"), "-s", path("etc/cups-files.conf")};
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = path("log/cupsd.out");
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // posix_spawn takes kCupsd as a full path, with no PATH search.
    const int spawned = posix_spawn(&pid_, kCupsd, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // With pid_ reset, the destructor signals nothing.
        pid_ = -1;
        why_ = std::string(kCupsd) + " could not be started";
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
    while (std::chrono::steady_clock::now() < until) {
        // Each round either sees the port answer or reaps an exited cupsd with WNOHANG, so a
        // scheduler that dies at start ends the wait at once.
        if (answers(port_)) {
            started_ = true;
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "cupsd ended at start";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On a timeout pid_ stays set, so the destructor still stops the process.
    why_ = "cupsd does not answer on " + server();
}

PrivateCupsd::~PrivateCupsd() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopMs);
        int status = 0;
        // waitpid returns 0 while the child runs; its pid or -1 ends the loop.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid_, SIGKILL);
                // After SIGKILL, a blocking wait reaps the child.
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // root_ is empty only when mkdtemp failed.
    if (!root_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
}

std::string PrivateCupsd::failure() const {
    // Either log may be missing; textOf then gives an empty string.
    return why_ + "\n" + textOf(path("log/cupsd.out")) + textOf(path("log/error_log"));
}

ToolRun PrivateCupsd::tool(const std::string& name, const std::vector<std::string>& args) const {
    std::vector<std::string> argv{name, "-h", server()};
    argv.insert(argv.end(), args.begin(), args.end());
    // Each call overwrites log/tool.out, so output from earlier tools is lost.
    const std::string output = path("log/tool.out");
    const int code = spawnAndWait(argv, output);
    return {code, textOf(output)};
}

ScopedEnvironment::ScopedEnvironment(const std::string& name, const std::string& value)
    : name_(name) {
    if (const char* old = getenv(name.c_str())) {
        had_ = true;
        // The old value is copied before setenv, which may change what getenv returned.
        old_ = old;
    }
    setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    // A variable that was unset before is removed again, not left empty.
    if (had_) {
        setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace testing_support
}  // namespace panset
