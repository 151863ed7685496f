// Fuzz target: what pansetctl takes from its user. The first byte picks the
// input (ITEM=VALUE changes, the bytes of a setting file, a printer target),
// the second the model and panel type; the rest is the input itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/setting_views.h"
#include "cli/targets.h"
#include "files/setting_file.h"
#include "settings/profile.h"

using namespace panset;
using namespace panset::cli;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
        if (end == std::string::npos) return lines;
        begin = end + 1;
    }
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Changes to a model's defaults: a change the pages take never leaves an
// item outside its list, and a refused batch changes nothing.
void assignments(const ValueSet& defaults, const std::string& text) {
    SettingValues values = defaults.values;
    std::vector<std::string> errors;
    const bool applied = applyAssignments(defaults, linesOf(text), values, errors);
    if (applied != errors.empty()) __builtin_trap();
    if (!applied && values != defaults.values) __builtin_trap();
    if (values.size() != defaults.values.size()) __builtin_trap();
    ValueSet after = defaults;
    after.values = values;
    if (applied && !invalidItems(after).empty()) __builtin_trap();
}

// A setting file's bytes: only a file of the model's exact length is taken,
// and its views agree on the items that are invalid.
void settingFile(const ValueSet& empty, const std::vector<std::uint8_t>& bytes) {
    ValueSet set = empty;
    std::string error;
    const bool taken =
        settingValuesFromBytes("fuzz", *set.profile, bytes, bytes.size(), set.values, error);
    if (taken != error.empty()) __builtin_trap();
    if (!taken) return;
    if (bytes.size() != settingFileLength(*set.profile) || set.values != bytes) __builtin_trap();
    const auto invalid = invalidItems(set);
    if (countOf(tableView(set), "INVALID (") != invalid.size()) __builtin_trap();
    const auto view = jsonView(set);
    if (view["invalid"].size() != invalid.size() || view["valid"] != invalid.empty())
        __builtin_trap();
    if (!invalid.empty() &&
        invalidItemsText(set, invalid).rfind(std::to_string(invalid.size()) + " item", 0) != 0)
        __builtin_trap();
}

// A target: what is taken is a usable address and port, or a queue name
// the print system can take, or a whole path of a device file.
void target(const std::string& text) {
    Target parsed;
    std::string error;
    const bool taken = parseTarget(text, parsed, error);
    if (taken != error.empty()) __builtin_trap();
    if (taken && !looksLikeTarget(text)) __builtin_trap();
    if (!taken || !parsed.spoolerName.empty()) return;
    if (!parsed.queueName.empty()) {
        if (!parsed.host.empty() || !parsed.devicePath.empty() ||
            parsed.queueName.find_first_of(" /\\?#") != std::string::npos)
            __builtin_trap();
        return;
    }
    if (!parsed.devicePath.empty()) {
        if (!parsed.host.empty() || parsed.devicePath[0] != '/') __builtin_trap();
        return;
    }
    if (parsed.host.empty() || parsed.host.size() > 35 ||
        parsed.host.find_first_of("_:") != std::string::npos)
        __builtin_trap();
    if (parsed.port < 1 || parsed.port > 65535) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto profiles = allProfiles();
    ValueSet set;
    set.profile = profiles[(data[1] >> 1) % profiles.size()];
    set.panel = (data[1] & 1) ? PanelType::Lcd : PanelType::Led;
    set.modelCode = set.profile->defaultModelCode;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    switch (data[0] % 3) {
        case 0:
            set.values = set.profile->catalogue->defaults();
            assignments(set, text);
            break;
        case 1:
            settingFile(set, std::vector<std::uint8_t>(data + 2, data + size));
            break;
        default:
            target(text);
            break;
    }
    return 0;
}
