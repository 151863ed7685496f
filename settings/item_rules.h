// The named rules of the catalogue: when an item is enabled on its page,
// when its line is sent in the transfer stream and when a setting file
// holding it is refused; and the role an item plays on its page. One
// function evaluates a rule, for the pages, the stream and the files alike.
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
    PageLengthAtLine,          // PAGE LG holds the LINE entry of the menu's emulation's list
    ConfigShows,               // the CONFIG item `item` shows `text`
    ConfigShowsNot,            // ... shows another text, or none
    ModelCodeIs,               // the chosen printer's model code is `modelCodes[0]`
    FirmwareAtLeast,           // FirmwareLevel is `firmwareLevel` or more
    ModelWithFirmwareAtLeast,  // model code in `modelCodes` and FirmwareLevel >= `firmwareLevel`
    NotModelBelowFirmware,     // not (model code in `modelCodes` and FirmwareLevel below it)
    ModelBelowFirmware,  // model code is `modelCodes[0]` and FirmwareLevel below `firmwareLevel`
    ValueIs,             // the item's own byte is `value`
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
    std::uint8_t value = 0;  // ValueIs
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
constexpr Condition pageLengthAtLine() { return {.rule = Rule::PageLengthAtLine}; }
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

constexpr Condition modelBelowFirmware(int code, int level) {
    return {.rule = Rule::ModelBelowFirmware, .modelCodes = {code, 0}, .firmwareLevel = level};
}
constexpr Condition valueIs(std::uint8_t value) { return {.rule = Rule::ValueIs, .value = value}; }

// When the connected printer cannot take a setting file because of one item:
// one of `printers` holds for the chosen printer and `values` holds for the
// file's values. Most items never refuse a file.
struct FileRefusal {
    std::array<Condition, 2> printers = {never(), never()};
    Condition values = always();
};

// What an item asks of its page besides a place in the grid.
enum class PageRole : std::uint8_t {
    Plain,
    KeepsScrollBar,    // the list's scroll bar stays shown (disabled) when all entries fit
    EndsScrollBarRun,  // ADJUST keeps the scroll bars of its lists up to this one
    OwnGroupBox,       // after the grid, in a group box of its own (AMOUNT)
    PlacedLast,        // last on its page, where its control number is the page's highest
    StoredOnChange,    // on CONFIG a change of the list is stored at once
};

// Where an item's line goes in the transfer stream.
enum class LinePlace : std::uint8_t {
    InGroup,            // a line of the group: a carriage return before all but the first
    AfterGroupEnd,      // after the group's closing carriage return: CR, the line, CR
    OwnLineAfterGroup,  // after the group's closing carriage return: the line, CR
};

}  // namespace panset
