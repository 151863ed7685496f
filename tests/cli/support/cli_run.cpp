/*
 * Runs pansetctl in-process with string streams in place of its output and messages, either as it
 * is or with shortened timings and a given standard input. When the tests run as root,
 * runCliUnprivileged forks a child that drops to uid and gid kNobody, runs the command and sends
 * the result back through a pipe. Also finds an item's value index on a page, and manages a
 * temporary folder whose files are written and read as raw setting bytes.
 */
#include "tests/cli/support/cli_run.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "cli/pansetctl.h"

namespace panset {
namespace testing_support {

CliRun runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::runPansetctl(args, out, err);
    return {code, out.str(), err.str()};
}

CliRun runCliQuick(const std::vector<std::string>& args, const std::string& input) {
    std::ostringstream out, err;
    std::istringstream in(input);
    cli::RunSettings settings;
    settings.in = &in;
    settings.pauseDivisor = 20;
    settings.connectMs = 500;
    settings.transferMs = 1500;
    const int code = cli::runPansetctl(args, out, err, settings);
    return {code, out.str(), err.str()};
}

bool testsRunAsRoot() { return geteuid() == 0; }

namespace {

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A short write carries on from where it stopped; zero or an error gives up, and the child
        // then exits with 101.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string readAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        // Zero means end of file, once every copy of the write end is closed. An error also ends
        // the loop, keeping what was gathered.
        if (n <= 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

CliRun runCliUnprivileged(const std::vector<std::string>& args) {
    if (!testsRunAsRoot()) return runCli(args);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        close(pipeEnds[0]);
        // The order matters: once the uid is no longer root, the groups and gid can no longer be
        // changed. Exit status 100 marks a failed drop, which the parent turns into an exception.
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0) {
            _exit(100);
        }
        const CliRun run = runCli(args);
        // code, then the length of the output, the output and the messages.
        const std::string result = std::to_string(run.code) + "\n" +
                                   std::to_string(run.out.size()) + "\n" + run.out + run.err;
        // _exit skips atexit handlers and the flushing of stdio buffers copied from the test
        // process.
        _exit(writeAll(pipeEnds[1], result) ? 0 : 101);
    }
    // The parent's copy of the write end must be closed, or readAll would never see end of file.
    close(pipeEnds[1]);
    const std::string result = readAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    // This waits only after the pipe is drained, so a child blocked on a full pipe can still
    // finish.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the unprivileged run failed to start or report");
    std::istringstream in(result);
    int code = 0;
    std::size_t outLength = 0;
    in >> code >> outLength;
    // This consumes the newline after the length, so the output's first byte is not lost.
    in.get();
    std::string out(outLength, '\0');
    in.read(out.data(), static_cast<std::streamsize>(outLength));
    return {code, out, std::string(std::istreambuf_iterator<char>(in), {})};
}

int indexOf(const ModelProfile& profile, PageId page, const std::string& name) {
    for (const SettingItem* item : profile.catalogue->pageItems(page)) {
        // The first item with that name wins; if none matches, it throws.
        if (item->name == name) return item->valueIndex;
    }
    throw std::runtime_error("no item " + name);
}

CliDir::CliDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pansetctl-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern then holds the created folder's
    // name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = pattern;
}

CliDir::~CliDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(root_, ec);
}

std::string CliDir::path(const std::string& name) const { return root_ + "/" + name; }

std::string CliDir::write(const std::string& name, const SettingValues& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path(name);
}

SettingValues CliDir::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    // A missing file gives empty values, as the failed stream yields no characters.
    return SettingValues(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
}  // namespace panset
