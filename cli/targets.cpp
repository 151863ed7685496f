#include "cli/targets.h"

#include <algorithm>

#include "cli/spooler_target.h"

namespace panset {
namespace cli {

bool looksLikeTarget(const std::string& text) {
    return text.rfind("lan:", 0) == 0 || text.rfind("printer:", 0) == 0;
}

bool parseTarget(const std::string& text, Target& target, std::string& error) {
    target = Target{};
    target.text = text;
    if (text.rfind("printer:", 0) == 0) {
        if (!spoolerTargetsAvailable()) {
            error =
                "\"" + text + "\": printer:NAME targets are for Windows; use lan:ADDRESS[:PORT]";
            return false;
        }
        target.spoolerName = text.substr(8);
        if (target.spoolerName.empty()) {
            error = "\"" + text + "\": no printer name";
            return false;
        }
        return true;
    }
    if (text.rfind("lan:", 0) != 0) {
        error = "\"" + text + "\" is not a target (lan:ADDRESS or lan:ADDRESS:PORT)";
        return false;
    }
    std::string rest = text.substr(4);
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(port) < 1 || std::stoi(port) > 65535) {
            error = "\"" + text + "\": the port must be a number from 1 to 65535";
            return false;
        }
        target.port = std::stoi(port);
    }
    // The address travels in a port name, where "_" and ":" separate.
    if (rest.empty() || rest.size() > 35 || rest.find('_') != std::string::npos) {
        error = "\"" + text + "\": no usable address";
        return false;
    }
    target.host = rest;
    return true;
}

}  // namespace cli
}  // namespace panset
