// pansetctl: the printers' settings from the command line. The whole
// program as one call, so that tests run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace panset {
namespace cli {

// Runs the program with `args` (without the program name); returns the exit
// status: 0 success, 1 differences or a refusal, 2 usage or input errors
// (also when `out` fails to take the report), 3 a printer not reached.
// `terminal`: the error stream is a terminal, so fleets show a progress line
// there.
int runPansetctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 bool terminal = false);

}  // namespace cli
}  // namespace panset
