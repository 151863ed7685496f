// pansetctl: the printers' settings from the command line. The whole
// program as one call, so that tests run it in-process.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace panset {
namespace cli {

// How a run meets its surroundings.
struct RunSettings {
    // The error stream is a terminal, so fleets show a progress line there.
    bool terminal = false;
    // Tests shorten the protocol's pauses and the waits for a printer; the
    // bytes on the wire stay the same.
    int pauseDivisor = 1;
    int connectMs = 1000;
    int transferMs = 8000;
    // Where --targets-from - reads; null: the standard input.
    std::istream* in = nullptr;
    // Whether nobody reads the output any more (a pipe whose reader has
    // gone); asked before each new printer. Null: never.
    std::function<bool()> outputGone;
};

// Runs the program with `args` (without the program name); returns the exit
// status: 0 success, 1 differences or a refusal, 2 usage or input errors
// (or a search without an ICMP socket), 3 a printer not reached or not read
// completely (or a device found that did not identify itself), 130 or 143
// when stopped by a signal.
int runPansetctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const RunSettings& settings);
int runPansetctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 bool terminal = false);

}  // namespace cli
}  // namespace panset
