// The named rules of the catalogue: when an item is enabled on its page and
// when its line is sent in the transfer stream. One function evaluates a
// rule, for the pages and for the stream alike.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace panset {

enum class Rule : std::uint8_t {
    Always,
    Never,
    EmulationIs,               // the EMULATE of the item's menu is `emulation`
    EmulationIsNot,            // ... is not `emulation` (or has no entry)
    PageLengthShowsLine,       // PAGE LG of the item's menu shows "LINE   "
    PageLengthHoldsLine,       // PAGE LG holds 14, or 37 while the menu's EMULATE is ESC/P2
    ConfigShows,               // the CONFIG item `item` shows `text`
    ConfigShowsNot,            // ... shows another text, or none
    ModelCodeIs,               // the chosen printer's model code is `modelCodes[0]`
    FirmwareAtLeast,           // FirmwareLevel is `firmwareLevel` or more
    ModelWithFirmwareAtLeast,  // model code in `modelCodes` and FirmwareLevel >= `firmwareLevel`
    NotModelBelowFirmware,     // not (model code in `modelCodes` and FirmwareLevel below it)
};

// The page-length item of a menu and the entry that gives the length in lines
// (PG LX10 and PG LX1).
constexpr const char* kPageLengthItem = "PAGE LG";
constexpr const char* kPageLengthInLines = "LINE   ";

struct Condition {
    Rule rule = Rule::Always;
    std::uint8_t emulation = 0;              // EmulationIs, EmulationIsNot
    const char* item = nullptr;              // ConfigShows, ConfigShowsNot
    const char* text = nullptr;              // the seven-character option text
    std::array<int, 2> modelCodes = {0, 0};  // 0: no second code
    int firmwareLevel = 0;
};

constexpr Condition always() { return {}; }
constexpr Condition never() { return {.rule = Rule::Never}; }
constexpr Condition emulationIs(std::uint8_t emulation) {
    return {.rule = Rule::EmulationIs, .emulation = emulation};
}
constexpr Condition emulationIsNot(std::uint8_t emulation) {
    return {.rule = Rule::EmulationIsNot, .emulation = emulation};
}
constexpr Condition pageLengthShowsLine() { return {.rule = Rule::PageLengthShowsLine}; }
constexpr Condition pageLengthHoldsLine() { return {.rule = Rule::PageLengthHoldsLine}; }
constexpr Condition configShows(const char* item, const char* text) {
    return {.rule = Rule::ConfigShows, .item = item, .text = text};
}
constexpr Condition configShowsNot(const char* item, const char* text) {
    return {.rule = Rule::ConfigShowsNot, .item = item, .text = text};
}
constexpr Condition modelCodeIs(int code) {
    return {.rule = Rule::ModelCodeIs, .modelCodes = {code, 0}};
}
constexpr Condition firmwareAtLeast(int level) {
    return {.rule = Rule::FirmwareAtLeast, .firmwareLevel = level};
}
constexpr Condition modelWithFirmwareAtLeast(std::array<int, 2> codes, int level) {
    return {.rule = Rule::ModelWithFirmwareAtLeast, .modelCodes = codes, .firmwareLevel = level};
}
constexpr Condition notModelBelowFirmware(std::array<int, 2> codes, int level) {
    return {.rule = Rule::NotModelBelowFirmware, .modelCodes = codes, .firmwareLevel = level};
}

// Where an item's line goes in the transfer stream.
enum class LinePlace : std::uint8_t {
    InGroup,            // a line of the group: a carriage return before all but the first
    AfterGroupEnd,      // after the group's closing carriage return: CR, the line, CR
    OwnLineAfterGroup,  // after the group's closing carriage return: the line, CR
};

}  // namespace panset
