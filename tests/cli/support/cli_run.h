// Running pansetctl in-process, and a folder of setting files for a test.
#pragma once

#include <string>
#include <vector>

#include "settings/catalogue.h"
#include "settings/profile.h"

namespace panset {
namespace testing_support {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};
CliRun runCli(const std::vector<std::string>& args);
// The same with the protocol's pauses cut twentyfold and the waits for a
// printer shortened (half a second to connect, 1.5 s for an answer).
// `input` is what the program reads from its standard input.
CliRun runCliQuick(const std::vector<std::string>& args, const std::string& input = "");
// The same in a child process that runs as the user "nobody" (uid and gid
// kNobody) when the tests run as root, whom file modes do not hold back;
// in-process otherwise.
CliRun runCliUnprivileged(const std::vector<std::string>& args);
bool testsRunAsRoot();
constexpr unsigned kNobody = 65534;

// The valueIndex of the item `name` on `page`.
int indexOf(const ModelProfile& profile, PageId page, const std::string& name);

// A fresh folder, removed with everything in it at the end of the test.
class CliDir {
  public:
    CliDir();
    ~CliDir();
    const std::string& root() const { return root_; }
    std::string path(const std::string& name) const;
    std::string write(const std::string& name, const SettingValues& bytes) const;
    SettingValues read(const std::string& name) const;

  private:
    std::string root_;
};

}  // namespace testing_support
}  // namespace panset
