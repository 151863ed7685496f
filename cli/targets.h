// Printers as named on the command line. The syntax stands apart from the
// conversations so that it is checked on its own, without a network.
#pragma once

#include <string>

namespace panset {
namespace cli {

// A printer as named on the command line: lan:ADDRESS or lan:ADDRESS:PORT,
// or on Windows printer:NAME, a printer of the spooler.
struct Target {
    std::string text;     // as given
    std::string host;     // as given
    std::string address;  // the IPv4 address the host names, once resolved
    int port = 9100;
    std::string spoolerName;  // printer:NAME; empty for lan: targets
};
// The syntax alone: a malformed IPv4 address, an IPv6 literal, a bad port
// or a host that cannot travel in a port name are refused here.
bool parseTarget(const std::string& text, Target& target, std::string& error);
// Whether an argument names a printer rather than a file.
bool looksLikeTarget(const std::string& text);

}  // namespace cli
}  // namespace panset
