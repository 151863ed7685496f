// A CUPS scheduler of the test's own: Debian's cupsd in the foreground,
// with its configuration, cache, state, spool and logs in a fresh folder,
// listening on a free port of 127.0.0.1 only, and stopped (and its folder
// removed) with the object. Queues are added with the real administration
// tools (lpadmin, lp, cupsdisable) against it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace panset {
namespace testing_support {

struct ToolRun {
    int code;            // the exit status; -1 when the tool could not be run
    std::string output;  // standard output and error together
};

class PrivateCupsd {
  public:
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Whether the scheduler answers; why not, with the end of its log.
    bool started() const { return started_; }
    std::string failure() const;

    // HOST:PORT, as CUPS_SERVER and the tools' -h take it.
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
    // A file in the scheduler's folder.
    std::string path(const std::string& name) const { return root_ + "/" + name; }

    // Runs a CUPS tool found on PATH with "-h server" put before `args`.
    ToolRun tool(const std::string& name, const std::vector<std::string>& args) const;

  private:
    std::string root_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool started_ = false;
    std::string why_;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const std::string& name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace testing_support
}  // namespace panset
