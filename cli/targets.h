// Printers as named on the command line. The syntax stands apart from the
// conversations so that it is checked on its own, without a network.
#pragma once

#include <string>

namespace panset {
namespace cli {

// A printer as named on the command line: lan:ADDRESS or lan:ADDRESS:PORT;
// on Linux device:PATH (a printer's device file) or cups:QUEUE (a print
// queue whose device URI decides the way); on Windows printer:NAME, a
// printer of the spooler.
struct Target {
    std::string text;     // as given
    std::string host;     // as given, or of the queue's socket:// URI
    std::string address;  // the IPv4 address the host names, once resolved
    int port = 9100;
    std::string spoolerName;  // printer:NAME
    std::string queueName;    // cups:QUEUE
    // device:PATH, or the device file a queue's URI names, once resolved.
    std::string devicePath;
};
// The syntax alone: a malformed IPv4 address, an IPv6 literal, a bad port
// or a host that cannot travel in a port name are refused here, and so are
// the kinds of target this system cannot reach.
bool parseTarget(const std::string& text, Target& target, std::string& error);

// The kinds of target this system reaches (target_kinds.cpp on Linux,
// target_kinds_win.cpp on Windows).
bool spoolerTargetsAvailable();
bool deviceTargetsAvailable();
bool queueTargetsAvailable();
// Whether an argument names a printer rather than a file.
bool looksLikeTarget(const std::string& text);

}  // namespace cli
}  // namespace panset
