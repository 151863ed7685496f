// pansetctl's report that cannot be written: a full disk, a closed pipe, a
// stream that refuses bytes. The program says so and ends with status 2
// instead of passing for a success with a cut-off result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "cli/pansetctl.h"
#include "tests/cli/support/cli_run.h"

namespace panset {
namespace {

using testing::HasSubstr;
using testing_support::CliDir;

// A stream buffer that takes no byte, as a full disk would not.
class RefusingBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(PansetctlOutput, AReportThatCannotBeWrittenEndsWithStatusTwo) {
    CliDir dir;
    SettingValues values = profilePanseta2().catalogue->defaults();
    const std::string a = dir.write("a.a2f", values);
    values[0] = 1;
    const std::string b = dir.write("b.a2f", values);
    // Each would succeed (0) or find differences (1) with a stream that works.
    const std::vector<std::vector<std::string>> commands = {
        {"models"},     {"show", a},        {"show", a, "--format", "json"},
        {"diff", a, b}, {"show", "--help"},
    };
    for (const auto& args : commands) {
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(cli::runPansetctl(args, out, err), 2) << args[0];
        EXPECT_THAT(err.str(), HasSubstr("pansetctl: cannot write the output: ")) << args[0];
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The built program with its standard output on a device that is always full.
TEST(PansetctlOutput, TheProgramOnAFullDeviceSaysSoAndEndsWithStatusTwo) {
    CliDir dir;
    const std::string file = dir.write("office.a2f", profilePanseta2().catalogue->defaults());
    const std::string messages = dir.path("messages.txt");
    for (const std::string format : {"table", "json"}) {
        const std::string command = std::string(PANSETCTL_PATH) + " show '" + file + "' --format " +
                                    format + " >/dev/full 2>'" + messages + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
        EXPECT_THAT(fileText(messages), HasSubstr("pansetctl: cannot write the output: "));
    }
}

}  // namespace
}  // namespace panset
