/*
 * Checks printer names given on the command line without touching the network. looksLikeTarget
 * only tests the kind prefix. parseTarget refuses a kind the platform cannot reach, then checks
 * the rest of the text for that kind and fills in the matching Target field. The three
 * *TargetsAvailable functions tell it which kinds this build reaches.
 */
#include "cli/targets.h"

#include <algorithm>

namespace panset {
namespace cli {

// Only the prefix is tested, on every platform: "lan:" alone or "printer:x" on Linux counts as a
// target here, and parseTarget then refuses it with its own message.
bool looksLikeTarget(const std::string& text) {
    for (const char* kind : {"lan:", "printer:", "device:", "cups:"}) {
        if (text.rfind(kind, 0) == 0) return true;
    }
    return false;
}

namespace {

// An empty string is not all digits, so an empty address part or an empty port after ":" is
// refused.
bool allDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A host of digits and dots must be a whole dotted IPv4 address.
bool dottedAddressValid(const std::string& host) {
    int parts = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dot = host.find('.', from);
        const std::string part = host.substr(from, dot == std::string::npos ? dot : dot - from);
        // The length test comes before std::stoi, so stoi never sees more than three digits and
        // cannot overflow. For example, "999" is refused as larger than 255.
        if (!allDigits(part) || part.size() > 3 || std::stoi(part) > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return parts == 4;
}

}  // namespace

bool parseTarget(const std::string& text, Target& target, std::string& error) {
    // The target is reset so that no field from an earlier parse survives. The text is kept even
    // when parsing fails.
    target = Target{};
    target.text = text;
    // The platform check comes before the name is looked at, so a kind this system cannot reach
    // gets a hint toward the right kind instead of a syntax error.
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
    if (text.rfind("device:", 0) == 0) {
        if (!deviceTargetsAvailable()) {
            error = "\"" + text +
                    "\": device:PATH targets are for Linux; name the printer as printer:NAME";
            return false;
        }
        target.devicePath = text.substr(7);
        // The path must start with "/": "device:lp0" is refused, "device:/dev/usb/lp0" passes.
        if (target.devicePath.rfind('/', 0) != 0) {
            error = "\"" + text + "\": the device file must be given with its whole path, " +
                    "e.g. device:/dev/usb/lp0";
            return false;
        }
        return true;
    }
    if (text.rfind("cups:", 0) == 0) {
        if (!queueTargetsAvailable()) {
            error = "\"" + text +
                    "\": cups:QUEUE targets are for Linux; name the printer as printer:NAME";
            return false;
        }
        target.queueName = text.substr(5);
        // The scheduler takes no space, control character, "/", "\\", "?",
        // quote or "#" in a queue name.
        const auto refusedInName = [](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == 127 ||
                   std::string("/\\?'\"#").find(c) != std::string::npos;
        };
        // Example: "cups:Office Laser" is refused for its space, and "cups:" alone for its empty
        // name.
        if (target.queueName.empty() || target.queueName.size() > 127 ||
            std::any_of(target.queueName.begin(), target.queueName.end(), refusedInName)) {
            error = "\"" + text +
                    "\": no queue name (a queue name has no space, \"/\", \"\\\", \"?\", " +
                    "quote or \"#\")";
            return false;
        }
        return true;
    }
    if (text.rfind("lan:", 0) != 0) {
        error = "\"" + text +
                "\" is not a target (lan:ADDRESS[:PORT], device:PATH, cups:QUEUE or "
                "printer:NAME)";
        return false;
    }
    std::string rest = text.substr(4);
    if (rest.rfind('[', 0) == 0 || std::count(rest.begin(), rest.end(), ':') > 1) {
        error = "\"" + text +
                "\": IPv6 addresses are not supported; give an IPv4 address or a "
                "host name";
        return false;
    }
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        // The five-digit limit keeps std::stoi in range; leading zeros pass, so "00080" gives port
        // 80. Without a colon the port stays at the default Target{} gives.
        if (!allDigits(port) || port.size() > 5 || std::stoi(port) < 1 || std::stoi(port) > 65535) {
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
    // Only a host made entirely of digits and dots must be a whole IPv4 address. "printer1.local"
    // passes as a host name, "10.0.0" is refused.
    if (rest.find_first_not_of("0123456789.") == std::string::npos && !dottedAddressValid(rest)) {
        error = "\"" + text + "\": \"" + rest + "\" is not an IPv4 address";
        return false;
    }
    target.host = rest;
    return true;
}

}  // namespace cli
}  // namespace panset
